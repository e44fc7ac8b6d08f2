// Host strings, text drawn on screen, help messages and message lines.
#pragma once

#include "host/host_value.h"
#include "host/operation.h"

#include <cstdint>

namespace rs::ops {

// One host operation makes every kind of host string; its first argument names the form and
// the rest follow from it. Each form the plug-in uses is declared on its own.
inline constexpr host::Operation<host::HostValue(std::int32_t form, const char* kind, const char* text)>
    literalText{0xFA925AC00EB830B9}; // variadic form: (10, "LITERAL_STRING", text)
inline constexpr host::Operation<host::HostValue(std::int32_t form, const char* kind, std::int32_t a,
                                                 host::HostValue text)>
    colouredText{0xFA925AC00EB830B9}; // variadic form: (42, "COLOR_STRING", 0, literal)
inline constexpr host::Operation<host::HostValue(std::int32_t form, const char* kind, std::int32_t cents)>
    cashAmountText{0xFA925AC00EB830B9}; // variadic form: (2, "CASH_STRING", cents)
inline constexpr host::Operation<host::HostValue(std::int32_t form, std::uint32_t item, std::int32_t a)>
    itemNameText{0xFA925AC00EB830B9}; // variadic form: (0, item hash, 30)
// The item's display name as plain text the host owns.
inline constexpr host::Operation<const char*(std::int32_t form, std::uint32_t item)> itemDisplayName{
    0xFA925AC00EB830B9}; // variadic form: (0, item hash)

// Drawing: colour, scale and centring apply to the next text drawn.
inline constexpr host::Operation<void(std::int32_t red, std::int32_t green, std::int32_t blue,
                                      std::int32_t alpha)>
    setTextColour{0x16FA5CE47F184F1E};
inline constexpr host::Operation<void(float x, float y)> setTextScale{0xA1253A3C870B6843};
inline constexpr host::Operation<void(std::int32_t centred)> setTextCentred{0xBE5261939FBECB8C};
inline constexpr host::Operation<void(host::HostValue text, float x, float y)> drawTextAt{0x16794E044C9EFB58};

// The help message from its duration block and text block, with 1.
inline constexpr host::Operation<void(const std::uint8_t* duration, const std::uint8_t* text, std::int32_t a)>
    showHelpMessage{0x049D5C615BD38BAD};

// A message line: its text, a second step, then shown.
inline constexpr host::Operation<void(host::HostValue text)> setMessageText{0xFA233F8FE190514C};
inline constexpr host::Operation<void()> prepareMessage{0xE9990552DEC71600};
inline constexpr host::Operation<void()> displayMessage{0xDFF0D417277B41F8};

} // namespace rs::ops
