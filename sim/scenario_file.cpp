/*
 * Turns the text of a scenario into a list of steps to be played later, and gathers one message
 * for each line that cannot be used instead of stopping at the first. The text is cut into lines,
 * a line into words, and the words are read left to right by a parser that picks the action from
 * the first word and fills in one step. Throughout, a parsing function that returns a string
 * reports success with an empty one and a problem with its message. A line with a problem adds no
 * step, so a step left half filled by a failure never reaches the scenario.
 */
#include "sim/scenario_file.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace sim {

namespace {

// The quotes are gone from the text, so the flag is what tells a quoted "down" from the bare
// keyword down.
struct Word {
    std::string text;
    bool quoted = false;
};

// The carriage return counts as space so that lines ending in \r\n read like those ending in \n.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// Splits a line into words; a quoted word runs to the next unescaped quote (\" and \\ inside).
// Stops at a # outside quotes. Empty on success, otherwise the problem.
std::string splitWords(std::string_view line, std::vector<Word>& words, std::string& source) {
    std::size_t k = 0;
    std::size_t end = 0; // one past the last character of the last word
    while (k < line.size()) {
        if (isSpace(line[k])) {
            ++k;
            continue;
        }
        // A # need not stand apart: "wait 500#note" gives the words wait and 500.
        if (line[k] == '#') break;
        Word word;
        if (line[k] == '"') {
            word.quoted = true;
            ++k;
            bool closed = false;
            while (k < line.size()) {
                const char c = line[k++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                // A backslash before any other character stays in the text as it is. The length
                // check keeps a backslash at the very end of the line from reading past it.
                if (c == '\\' && k < line.size() && (line[k] == '"' || line[k] == '\\')) {
                    word.text += line[k++];
                    continue;
                }
                word.text += c;
            }
            // A # inside quotes is plain text, so an unclosed quote has taken the rest of the line
            // with it, comment included.
            if (!closed) return "a quoted text without its closing quote";
            // Without this, "a"b would quietly become two words.
            if (k < line.size() && !isSpace(line[k]) && line[k] != '#')
                return "no space after the quoted text \"" + word.text + "\"";
        } else {
            // Only a quote at the start of a word opens a quoted text; further on it is an
            // ordinary character of the word.
            while (k < line.size() && !isSpace(line[k]) && line[k] != '#')
                word.text += line[k++];
        }
        end = k;
        words.push_back(std::move(word));
    }
    // The source is the line as written, quotes and inner spaces kept, without the comment: "
    // wait 500  # pause" gives "wait 500". It is set only when the whole line could be split.
    source = std::string(line.substr(0, end));
    while (!source.empty() && isSpace(source.front()))
        source.erase(source.begin());
    return {};
}

// Accepts what strtof accepts, so 1e3 is a number too, but only if it uses up the whole word:
// "12m" is refused. Infinity and NaN are refused, so range checks made later can rely on ordinary
// comparisons. On failure out keeps its value.
bool parseFloat(const std::string& text, float& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    // strtof sets errno but does not clear it; an ERANGE left from an earlier call would make a
    // good number fail.
    errno = 0;
    const float v = std::strtof(text.c_str(), &end);
    if (end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// A whole number 0..999999999.
bool parseCount(const std::string& text, std::uint32_t& out) {
    // Nine digits at most keep the value below the limit of a signed 32-bit number, so stoul
    // cannot throw here and the callers' casts to std::int32_t cannot overflow.
    if (text.empty() || text.size() > 9) return false;
    // Digits only: a sign is refused, which is how negative counts are kept out.
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    out = static_cast<std::uint32_t>(std::stoul(text));
    return true;
}

// Dollars as the player reads them, "12.50" or "$12.50", in cents.
bool parseCash(std::string text, std::int32_t& cents) {
    if (!text.empty() && text[0] == '$') text.erase(0, 1);
    // Without a point, dot is npos and substr(0, dot) is the whole text.
    const std::size_t dot = text.find('.');
    std::uint32_t dollars = 0, fraction = 0;
    // The limit on dollars keeps the cents in range: 9999999.99 becomes 999999999, which fits in
    // 32 bits. Digits are needed before the point, so ".50" is refused.
    if (!parseCount(text.substr(0, dot), dollars) || dollars > 9999999) return false;
    if (dot != std::string::npos) {
        const std::string digits = text.substr(dot + 1);
        if (digits.empty() || digits.size() > 2 || !parseCount(digits, fraction)) return false;
        // A single digit means tenths: "12.5" has fraction 5, made 50, and gives 1250 cents, while
        // "12.05" gives 1205.
        if (digits.size() == 1) fraction *= 10;
    }
    cents = static_cast<std::int32_t>(dollars * 100 + fraction);
    return true;
}

// A name may begin with a digit. Whether it stands for anything in the game is not checked here.
bool isName(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

// The words of one action, read left to right.
class Reader {
  public:
    // Keeps a reference, not a copy: the words must outlive the reader and stay unchanged, because
    // peek and next hand out pointers into them.
    explicit Reader(const std::vector<Word>& words) : words_(words) {}

    bool done() const { return at_ >= words_.size(); }
    const Word* peek() const { return done() ? nullptr : &words_[at_]; }
    const Word* next() { return done() ? nullptr : &words_[at_++]; }
    // Takes the next word when it is this bare keyword.
    bool take(std::string_view keyword) {
        // On a mismatch the position stays where it was, so callers can try one keyword after
        // another on the same word.
        if (done() || words_[at_].quoted || words_[at_].text != keyword) return false;
        ++at_;
        return true;
    }

  private:
    const std::vector<Word>& words_;
    std::size_t at_ = 0;
};

// Parses the words of a single line into a single step. The method for an action sets the step's
// kind and stores its values in shared fields, so what numbers, count, ms, name and text hold
// depends on the kind. Optional parts left out of the line mostly leave a field untouched, which
// is why the step must come in fresh.
class StepParser {
  public:
    StepParser(Reader& in, ScenarioStep& step) : in_(in), step_(step) {}

    // Needs at least one word, as the first is used without a null check; parseScenarioStep turns
    // away an empty line before calling. The action's method reads just the words it knows, and
    // whatever remains is refused at the end.
    std::string parse() {
        const Word* action = in_.next();
        if (action->quoted) return "an action starts with its name, not a quoted text";
        const std::string& a = action->text;
        std::string problem;
        if (a == "place")
            problem = place();
        else if (a == "walk")
            problem = walk();
        else if (a == "face") {
            step_.kind = ScenarioStep::Kind::Face;
            problem = number("face HEADING", step_.numbers[0]);
        } else if (a == "press" || a == "hold" || a == "release")
            problem = control(a);
        else if (a == "equip")
            problem = equip();
        else if (a == "wait")
            problem = wait();
        else if (a == "key")
            problem = key();
        else if (a == "event")
            problem = event();
        else if (a == "cash")
            problem = cash();
        else if (a == "pan")
            problem = pan();
        else if (a == "loot")
            problem = loot();
        else if (a == "remove")
            problem = remove();
        else if (a == "fault")
            problem = fault();
        else if (a == "set")
            problem = setting();
        else if (a == "spot")
            problem = spot();
        else if (a == "knock") {
            step_.kind = ScenarioStep::Kind::KnockDown;
            const char* form = "knock down MS, the player limp for MS";
            if (!in_.take("down")) return std::string("missing 'down': ") + form;
            problem = count(form, step_.ms);
        } else if (a == "blocking") {
            step_.kind = ScenarioStep::Kind::BlockingArea;
            const char* form = "blocking area X Y Z SIZE, another script's";
            if (!in_.take("area")) return std::string("missing 'area': ") + form;
            // Stops at the first bad number, since the next call would overwrite its message. The
            // first three numbers are the corner, the fourth the size.
            for (int k = 0; k < 4 && problem.empty(); ++k)
                problem = number(form, step_.numbers[k]);
        } else if (a == "campfire") {
            step_.kind = ScenarioStep::Kind::Campfire;
            problem = number("campfire X Y", step_.numbers[0]);
            // The second number is read only if the first was good; otherwise its result would
            // replace the first problem.
            if (problem.empty()) problem = number("campfire X Y", step_.numbers[1]);
        } else if (a == "seed") {
            step_.kind = ScenarioStep::Kind::Seed;
            std::uint32_t seed = 0;
            problem = count("seed N", seed);
            // The seed shares the count field; count() admits no more than 999999999, so the cast
            // keeps its value.
            step_.count = static_cast<std::int32_t>(seed);
        } else if (a == "expect")
            problem = expect();
        else
            return "unknown action '" + a +
                   "' (seed, set, spot, place, walk, face, press, hold, release, equip, wait, key, event, "
                   "cash, pan, loot, remove, fault, knock, campfire, blocking, expect)";
        if (!problem.empty()) return problem;
        // Catches surplus words for all actions in one place: "face 90 5" gives "unexpected '5'
        // after face". The methods can therefore return without looking for the end of the line.
        if (const Word* extra = in_.peek()) return "unexpected '" + extra->text + "' after " + a;
        return {};
    }

  private:
    // The form is the action's usage line, added to the message so that the reader sees what was
    // expected. A quoted number is refused, and a missing word is told apart from a wrong one.
    std::string number(const char* form, float& out) {
        const Word* w = in_.next();
        if (w == nullptr) return "missing a number: " + std::string(form);
        if (w->quoted || !parseFloat(w->text, out)) return "'" + w->text + "' is not a number: " + form;
        return {};
    }
    // Lets 0 through; callers that count from 1 check for it themselves.
    std::string count(const char* form, std::uint32_t& out) {
        const Word* w = in_.next();
        if (w == nullptr) return "missing a whole number: " + std::string(form);
        if (w->quoted || !parseCount(w->text, out)) return "'" + w->text + "' is not a whole number: " + form;
        return {};
    }
    std::string name(const char* form, std::string& out) {
        const Word* w = in_.next();
        if (w == nullptr) return "missing a name: " + std::string(form);
        if (w->quoted || !isName(w->text))
            return "'" + w->text + "' is not a name (letters, digits, _): " + form;
        out = w->text;
        return {};
    }
    std::string quoted(const char* form, std::string& out) {
        const Word* w = in_.next();
        if (w == nullptr || !w->quoted)
            return (w == nullptr ? "missing the text in quotes: " : "the text goes in quotes: ") +
                   std::string(form);
        if (w->text.empty()) return "an empty text matches anything: " + std::string(form);
        out = w->text;
        return {};
    }
    // For a heading that ends the line: any word left over is taken as that number, so "place
    // ground 1 2 north" fails with "'north' is not a number".
    std::string optionalNumber(float& out, float fallback) {
        out = fallback;
        return in_.done() ? std::string{} : number("HEADING", out);
    }
    // Used for expectations only; walk stores its own "within" in ms. Without the keyword,
    // withinMs keeps the value the step came with.
    std::string within() {
        if (!in_.take("within")) return {};
        return count("within MS", step_.withinMs);
    }

    // The keywords are tried before the plain form, which takes the next word as X. The heading's
    // place in numbers differs: index 0 after a spot, 2 after ground X Y and 3 after X Y Z. It is
    // 0 when left out.
    std::string place() {
        if (in_.take("spot")) {
            step_.kind = ScenarioStep::Kind::PlaceAtSpot;
            std::uint32_t spot = 0;
            if (auto p = count("place spot N [HEADING]", spot); !p.empty()) return p;
            // The number is stored as written, counted from 1.
            if (spot < 1) return "spots count from 1: place spot N [HEADING]";
            step_.count = static_cast<std::int32_t>(spot);
            return optionalNumber(step_.numbers[0], 0.0f);
        }
        if (in_.take("ground")) {
            step_.kind = ScenarioStep::Kind::PlaceOnGround;
            for (int k = 0; k < 2; ++k)
                if (auto p = number("place ground X Y [HEADING]", step_.numbers[k]); !p.empty()) return p;
            return optionalNumber(step_.numbers[2], 0.0f);
        }
        step_.kind = ScenarioStep::Kind::Place;
        for (int k = 0; k < 3; ++k)
            if (auto p = number("place X Y Z [HEADING], place ground X Y [HEADING] or place spot N [HEADING]",
                                step_.numbers[k]);
                !p.empty())
                return p;
        return optionalNumber(step_.numbers[3], 0.0f);
    }

    // The optional parts have a fixed order, speed before time: in "walk to 1 2 within 500 at 2"
    // the "at" is left over and parse() refuses it. The speed goes to index 2 for both "walk to"
    // forms, but to index 1 for "walk towards", where the heading is the only number before it.
    std::string walk() {
        constexpr float walkingSpeed = 1.4f;
        if (in_.take("to")) {
            // Tried before the coordinates, or "water" would be reported as a bad X.
            if (in_.take("water")) return walkToWater(walkingSpeed);
            step_.kind = ScenarioStep::Kind::WalkTo;
            const char* form = "walk to X Y [at SPEED] [within MS]";
            if (auto p = number(form, step_.numbers[0]); !p.empty()) return p;
            if (auto p = number(form, step_.numbers[1]); !p.empty()) return p;
            // The default goes in first, and a speed given with "at" overwrites it.
            step_.numbers[2] = walkingSpeed;
            if (in_.take("at"))
                if (auto p = speed(form, step_.numbers[2]); !p.empty()) return p;
            step_.ms = 0; // worked out from the distance when played
            if (in_.take("within")) return count(form, step_.ms);
            return {};
        }
        if (in_.take("towards")) {
            step_.kind = ScenarioStep::Kind::WalkTowards;
            const char* form = "walk towards HEADING for MS [at SPEED]";
            if (auto p = number(form, step_.numbers[0]); !p.empty()) return p;
            // Unlike the time limit of "walk to", the duration is required: a heading alone gives
            // no place to stop.
            if (!in_.take("for")) return "missing 'for MS': " + std::string(form);
            if (auto p = count(form, step_.ms); !p.empty()) return p;
            step_.numbers[1] = walkingSpeed;
            if (in_.take("at")) return speed(form, step_.numbers[1]);
            return {};
        }
        return "walk to X Y [at SPEED] [within MS], walk to water [at SPEED] [within MS], or walk towards "
               "HEADING for MS [at SPEED]";
    }
    // Into the nearest water of good depth, wherever that is.
    std::string walkToWater(float walkingSpeed) {
        step_.kind = ScenarioStep::Kind::WalkToWater;
        const char* form = "walk to water [at SPEED] [within MS]";
        // Uses the same index as "walk to X Y"; indexes 0 and 1 stay unset because the line names
        // no target.
        step_.numbers[2] = walkingSpeed;
        if (in_.take("at"))
            if (auto p = speed(form, step_.numbers[2]); !p.empty()) return p;
        if (in_.take("within")) return count(form, step_.ms);
        return {};
    }
    std::string speed(const char* form, float& out) {
        if (auto p = number(form, out); !p.empty()) return p;
        // 0 is refused and 20 is allowed.
        if (out <= 0.0f || out > 20.0f) return "a speed is 0 to 20 m/s: " + std::string(form);
        return {};
    }

    // Serves three actions with the same shape; parse() calls it for these words only, so the last
    // branch can be nothing but release.
    std::string control(const std::string& action) {
        step_.kind = action == "press"  ? ScenarioStep::Kind::Press
                     : action == "hold" ? ScenarioStep::Kind::Hold
                                        : ScenarioStep::Kind::Release;
        // The form is built as a string because it names the action; it must stay alive while
        // number and name helpers use its c_str().
        const std::string form = action + " INPUT_NAME" + (action == "hold" ? " [MS]" : "");
        if (auto p = name(form.c_str(), step_.name); !p.empty()) return p;
        // rfind with position 0 tests the start of the name only, so MY_INPUT_X does not pass.
        if (step_.name.rfind("INPUT_", 0) != 0)
            return "'" + step_.name + "' is not a control: controls are named INPUT_..., as " + form;
        // Only hold looks for a time; after press or release a number is left over and parse()
        // refuses it.
        if (step_.kind == ScenarioStep::Kind::Hold && !in_.done()) {
            if (auto p = count(form.c_str(), step_.ms); !p.empty()) return p;
            if (step_.ms == 0) return "hold for 0 ms: leave the time out to hold until released";
        }
        return {};
    }

    std::string equip() {
        // "nothing" is tried before the name, otherwise it would pass as a weapon's name.
        if (in_.take("nothing")) {
            step_.kind = ScenarioStep::Kind::Holster;
            return {};
        }
        step_.kind = ScenarioStep::Kind::Equip;
        return name("equip WEAPON_NAME or equip nothing", step_.name);
    }

    // The number comes before its unit, so it waits in n until the next word tells where it
    // belongs: "wait 5 frames" sets count to 5, while "wait 500" and "wait 500 ms" set ms to 500.
    std::string wait() {
        std::uint32_t n = 0;
        if (auto p = count("wait MS [ms] or wait N frames", n); !p.empty()) return p;
        if (in_.take("frames") || in_.take("frame")) {
            step_.kind = ScenarioStep::Kind::WaitFrames;
            step_.count = static_cast<std::int32_t>(n);
            return {};
        }
        // The result is ignored because the unit is optional. Any other word, as in "wait 5
        // seconds", stays unread and parse() reports it.
        in_.take("ms");
        step_.kind = ScenarioStep::Kind::WaitMs;
        step_.ms = n;
        return {};
    }

    std::string key() {
        step_.kind = ScenarioStep::Kind::Key;
        const Word* w = in_.next();
        if (w == nullptr) return "missing the key: key NAME (F1-F24, A-Z, 0-9, ...)";
        // 0 is the answer for an unknown name, so the stored code doubles as the test below. The
        // name is kept as typed, beside the code.
        step_.count = static_cast<std::int32_t>(scenarioKeyCode(w->text));
        if (w->quoted || step_.count == 0)
            return "'" + w->text + "' is not a key name (F1-F24, A-Z, 0-9, ...)";
        step_.name = w->text;
        return {};
    }

    std::string event() {
        step_.kind = ScenarioStep::Kind::Event;
        const char* form = "event NAME VALUE";
        if (auto p = name(form, step_.name); !p.empty()) return p;
        const Word* w = in_.next();
        if (w == nullptr) return "missing the event's value: " + std::string(form);
        if (w->quoted) return "the event's value is a number or a name, not a quoted text";
        // Number or name, the value is passed on as text and not converted here.
        step_.text = w->text;
        return {};
    }

    std::string cash() {
        step_.kind = ScenarioStep::Kind::SetCash;
        const Word* w = in_.next();
        // The null test must come first, as the other two read the word. parseCash writes the
        // cents into count.
        if (w == nullptr || w->quoted || !parseCash(w->text, step_.count))
            return "cash AMOUNT, the player's purse in dollars as 12.50 or $12.50";
        return {};
    }

    std::string pan() {
        if (in_.take("take"))
            step_.kind = ScenarioStep::Kind::TakePan;
        else if (in_.take("down"))
            step_.kind = ScenarioStep::Kind::PutPanDown;
        else
            return "pan take (the station's pan into the player's hand) or pan down";
        return {};
    }

    std::string loot() {
        step_.kind = ScenarioStep::Kind::LootPed;
        const char* form = "loot ped N, the Nth ped the plug-in made (1 the first)";
        // The word "ped" is required although it is the only choice, so that the line reads as a
        // sentence and a bare number gets a helpful message.
        if (!in_.take("ped")) return std::string("missing 'ped': ") + form;
        std::uint32_t n = 0;
        if (auto p = count(form, n); !p.empty()) return p;
        if (n == 0) return std::string("peds count from 1: ") + form;
        step_.count = static_cast<std::int32_t>(n);
        return {};
    }

    // The game removes the ped (gone, not killed), the station's pan or its prop set.
    std::string remove() {
        const char* form =
            "remove ped N (the Nth ped the plug-in made, 1 the first), remove pan or remove station";
        // The pan and the station take no number and return at once; only a ped goes on to read N.
        if (in_.take("pan")) {
            step_.kind = ScenarioStep::Kind::RemovePan;
            return {};
        }
        if (in_.take("station")) {
            step_.kind = ScenarioStep::Kind::RemoveStation;
            return {};
        }
        step_.kind = ScenarioStep::Kind::RemovePed;
        if (!in_.take("ped")) return std::string("missing 'ped', 'pan' or 'station': ") + form;
        std::uint32_t n = 0;
        if (auto p = count(form, n); !p.empty()) return p;
        if (n == 0) return std::string("peds count from 1: ") + form;
        step_.count = static_cast<std::int32_t>(n);
        return {};
    }

    // The host's next opportunities of a fault strike; the name is checked when played.
    std::string fault() {
        step_.kind = ScenarioStep::Kind::Fault;
        const char* form = "fault \"NAME\" [N], the next N (1) opportunities of a host fault";
        if (auto p = quoted(form, step_.text); !p.empty()) return p;
        // Without a number the fault strikes once. As n starts at 1, the test for 0 below can only
        // be met by a 0 written in the line.
        std::uint32_t n = 1;
        if (!in_.done())
            if (auto p = count(form, n); !p.empty()) return p;
        if (n == 0) return std::string("a fault that never strikes: ") + form;
        step_.count = static_cast<std::int32_t>(n);
        return {};
    }

    std::string setting() {
        step_.kind = ScenarioStep::Kind::Setting;
        const char* form = "set KEY VALUE, a line of Settings.ini";
        if (auto p = name(form, step_.name); !p.empty()) return p;
        const Word* w = in_.next();
        if (w == nullptr) return std::string("missing the value: ") + form;
        // Bare or quoted, the value is taken as it stands; quotes are needed for one with spaces
        // or a #.
        step_.text = w->text;
        return {};
    }

    // Stores the spot's number in count and the rest as one text, either "none" or seven values
    // joined by commas: position, heading, then bucket position. "spot 2 1 2.50 3 90 4 5 6" gives
    // count 2 and the text "1,2.50,3,90,4,5,6".
    std::string spot() {
        step_.kind = ScenarioStep::Kind::Spot;
        const char* form = "spot N X Y Z HEADING BUCKETX BUCKETY BUCKETZ, or spot N none";
        std::uint32_t n = 0;
        if (auto p = count(form, n); !p.empty()) return p;
        if (n == 0) return std::string("spots count from 1: ") + form;
        step_.count = static_cast<std::int32_t>(n);
        if (in_.take("none")) {
            step_.text = "none";
            return {};
        }
        for (int k = 0; k < 7; ++k) {
            float value = 0.0f;
            // The word is looked at before number() takes it. It is null only when the line has
            // run out, and then number() returns a problem before w is used.
            const Word* w = in_.peek();
            if (auto p = number(form, value); !p.empty()) return p;
            if (k != 0) step_.text += ',';
            // The value is parsed only to check it; the word itself is added, so no digits change
            // through rounding. This appends, so the step's text must be empty at the start.
            step_.text += w->text;
        }
        return {};
    }

    std::string expect() {
        step_.kind = ScenarioStep::Kind::Expect;
        // "no" is taken before the kind is known; whether it makes sense for that kind is decided
        // further down.
        step_.negated = in_.take("no");
        const Word* what = in_.next();
        // These kinds share one form, a quoted text and an optional time, and the only ones that
        // "no" can go with. A new kind of text needs a row here and a mention in the usage text
        // below.
        static const struct {
            const char* word;
            ScenarioStep::Seen seen;
        } texts[] = {{"log", ScenarioStep::Seen::Log},         {"help", ScenarioStep::Seen::Help},
                     {"message", ScenarioStep::Seen::Message}, {"feed", ScenarioStep::Seen::Feed},
                     {"did", ScenarioStep::Seen::Did},         {"seen", ScenarioStep::Seen::SeenLine}};
        const char* kinds = "expect [no] log|help|message|feed|did|seen \"TEXT\", expect prompt \"LABEL\" "
                            "shown|enabled|disabled|hidden, expect item NAME COUNT, expect cash AMOUNT";
        if (what == nullptr || what->quoted) return "expect what? " + std::string(kinds);
        for (const auto& t : texts)
            if (what->text == t.word) {
                step_.seen = t.seen;
                const std::string form = "expect [no] " + what->text + " \"TEXT\" [within MS]";
                if (auto p = quoted(form.c_str(), step_.text); !p.empty()) return p;
                return within();
            }
        // Tested after the table, so the text kinds have already returned. A prompt's absence is
        // expected with the state "hidden" instead.
        if (step_.negated && (what->text == "prompt" || what->text == "item" || what->text == "cash"))
            return "'expect no " + what->text + "' has no meaning: " + kinds;
        if (what->text == "prompt") return promptState();
        if (what->text == "item") {
            step_.seen = ScenarioStep::Seen::Item;
            const char* form = "expect item ITEM_NAME COUNT [within MS]";
            if (auto p = name(form, step_.name); !p.empty()) return p;
            // A count of 0 is allowed here, unlike the numbers of peds and spots.
            std::uint32_t n = 0;
            if (auto p = count(form, n); !p.empty()) return p;
            step_.count = static_cast<std::int32_t>(n);
            return within();
        }
        if (what->text == "cash") {
            step_.seen = ScenarioStep::Seen::Cash;
            const Word* w = in_.next();
            if (w == nullptr || w->quoted || !parseCash(w->text, step_.count))
                return "expect cash AMOUNT [within MS], an amount in dollars as 12.50 or $12.50";
            return within();
        }
        return "expect what? '" + what->text + "' is none of " + kinds;
    }

    // The label must be quoted, since it may hold spaces, and a state must follow; there is no
    // default. A time limit can only come after the state.
    std::string promptState() {
        step_.seen = ScenarioStep::Seen::Prompt;
        const char* form = "expect prompt \"LABEL\" shown|enabled|disabled|hidden [within MS]";
        if (auto p = quoted(form, step_.text); !p.empty()) return p;
        if (in_.take("shown"))
            step_.prompt = ScenarioStep::PromptState::Shown;
        else if (in_.take("enabled"))
            step_.prompt = ScenarioStep::PromptState::Enabled;
        else if (in_.take("disabled"))
            step_.prompt = ScenarioStep::PromptState::Disabled;
        else if (in_.take("hidden"))
            step_.prompt = ScenarioStep::PromptState::Hidden;
        else
            return "missing the prompt's state: " + std::string(form);
        return within();
    }

    // Both belong to the caller and are shared by all the methods: each reads on from where the
    // last one stopped and writes into the same step.
    Reader& in_;
    ScenarioStep& step_;
};

} // namespace

// Gives the Windows virtual-key code for a name in upper or lower case, or 0 when there is none.
// The order of the tests matters, as some texts would fit more than one of them.
std::uint32_t scenarioKeyCode(std::string_view name) {
    std::string upper(name);
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::uint32_t n = 0;
    // F5 gives 0x70 + 5 - 1 = 0x74. F0 and F25 end here with 0, while a lone F is too short for
    // this test and goes on to be the letter.
    if (upper.size() >= 2 && upper[0] == 'F' && parseCount(upper.substr(1), n))
        return n >= 1 && n <= 24 ? 0x70 + n - 1 : 0;
    // The codes of letters and digits are their upper-case ASCII characters. This comes before the
    // numeric codes, so "5" is the key 5, code 0x35, and not the code 5.
    if (upper.size() == 1 && std::isalnum(static_cast<unsigned char>(upper[0])))
        return static_cast<unsigned char>(upper[0]);
    static const struct {
        const char* name;
        std::uint32_t code;
    } named[] = {{"BACKSPACE", 0x08}, {"TAB", 0x09},    {"ENTER", 0x0D}, {"SHIFT", 0x10},  {"CONTROL", 0x11},
                 {"ALT", 0x12},       {"ESCAPE", 0x1B}, {"SPACE", 0x20}, {"PAGEUP", 0x21}, {"PAGEDOWN", 0x22},
                 {"END", 0x23},       {"HOME", 0x24},   {"LEFT", 0x25},  {"UP", 0x26},     {"RIGHT", 0x27},
                 {"DOWN", 0x28},      {"INSERT", 0x2D}, {"DELETE", 0x2E}};
    for (const auto& k : named)
        if (upper == k.name) return k.code;
    // Other keys can be given by their code in decimal: "112" is 0x70, the same as F1. 0 stays out
    // because it means failure.
    if (parseCount(upper, n) && n >= 1 && n <= 255) return n;
    return 0;
}

// Expects a fresh step. On a problem the step may be partly filled, its source included, so the
// caller must look at the returned text before using it.
std::string parseScenarioStep(std::string_view line, ScenarioStep& step) {
    std::vector<Word> words;
    if (auto problem = splitWords(line, words, step.source); !problem.empty()) return problem;
    if (words.empty()) return "no action";
    // The words are declared first and so outlive the reader and the parser, which both only refer
    // to them.
    Reader in(words);
    return StepParser(in, step).parse();
}

// Replaces what out held. Good lines become steps in their order even when others fail, so a
// caller that must not play a partial scenario has to check that the returned list is empty. A
// line gives one problem at most, written as file:line: message.
std::vector<std::string> parseScenario(std::string_view text, const std::string& file, Scenario& out) {
    out.file = file;
    out.steps.clear();
    std::vector<std::string> problems;
    int lineNumber = 0;
    bool setUpDone = false; // an action other than seed and set has come
    std::size_t from = 0;
    // Left in, the mark would stick to the first word and make its action unknown.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") from = 3; // a byte-order mark some editors write
    while (from < text.size()) {
        std::size_t end = text.find('\n', from);
        // The last line may lack its newline; from then becomes size + 1, which ends the loop.
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(from, end - from);
        from = end + 1;
        // Counted before blank and comment lines are skipped, so the numbers match those in an
        // editor.
        ++lineNumber;
        std::size_t first = 0;
        while (first < line.size() && isSpace(line[first]))
            ++first;
        // Such lines leave before the set-up check, so they may stand anywhere among the seed, set
        // and spot lines.
        if (first == line.size() || line[first] == '#') continue;
        // A new step for each line, so nothing carries over from the line before.
        ScenarioStep step;
        step.line = lineNumber;
        const std::string problem = parseScenarioStep(line, step);
        // The plug-in reads its settings and draws its first find as it starts, in the first frame.
        const bool setUp = problem.empty() &&
                           (step.kind == ScenarioStep::Kind::Setting ||
                            step.kind == ScenarioStep::Kind::Seed || step.kind == ScenarioStep::Kind::Spot);
        // The line itself is sound here, only too late, so it is reported and not added to the
        // steps.
        if (setUp && setUpDone)
            problems.push_back(file + ":" + std::to_string(lineNumber) + ": " +
                               (step.kind == ScenarioStep::Kind::Seed   ? "seed"
                                : step.kind == ScenarioStep::Kind::Spot ? "spot"
                                                                        : "set") +
                               " goes before every other action: the plug-in reads its settings and draws "
                               "its first find as it starts");
        else if (problem.empty())
            out.steps.push_back(std::move(step));
        else
            problems.push_back(file + ":" + std::to_string(lineNumber) + ": " + problem);
        // Once true it stays true, so after "wait 100" each later seed, set or spot line gets its
        // own message.
        setUpDone = setUpDone || !setUp;
    }
    return problems;
}

std::vector<std::string> loadScenario(const std::string& path, Scenario& out) {
    // Binary mode hands over the bytes unchanged; parseScenario deals with the \r and the
    // byte-order mark itself.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        out.file = path;
        // A scenario used before must not keep its old steps under the new file's name.
        out.steps.clear();
        return {path + ": cannot be read"};
    }
    std::ostringstream text;
    // An empty file adds nothing to the text and ends as a scenario without steps and without
    // problems.
    text << in.rdbuf();
    return parseScenario(text.str(), path, out);
}

} // namespace sim
