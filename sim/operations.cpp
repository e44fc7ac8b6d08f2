/*
 * Keeps one table of host operations, filled by constructing Register objects and searched by
 * hash.
 */
#include "sim/operations.h"

#include <cstdio>
#include <cstdlib>
#include <unordered_map>

namespace sim {

namespace {
struct Table {
    std::vector<Operation> operations;
    std::unordered_map<std::uint64_t, std::size_t> byHash;
};
Table& table() {
    // Built on first use, so a Register constructed during static initialisation finds it ready
    // whatever the file order.
    static Table t;
    return t;
}
} // namespace

Register::Register(std::uint64_t hash, const char* name, std::initializer_list<std::string_view> signatures,
                   char result, Handler handler) {
    Table& t = table();
    if (t.byHash.count(hash) != 0) {
        std::fprintf(stderr, "sim: host operation 0x%016llX registered twice (%s)\n",
                     static_cast<unsigned long long>(hash), name);
        std::abort();
    }
    // The size before push_back is the new entry's index, so this comes first. Growth can move
    // entries, which invalidates pointers from findOperation.
    t.byHash.emplace(hash, t.operations.size());
    t.operations.push_back(Operation{hash, name, std::vector<std::string_view>(signatures), result, handler});
}

const Operation* findOperation(std::uint64_t hash) {
    const Table& t = table();
    auto it = t.byHash.find(hash);
    return it == t.byHash.end() ? nullptr : &t.operations[it->second];
}

const std::vector<Operation>& allOperations() {
    return table().operations;
}

} // namespace sim
