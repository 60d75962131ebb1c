// Writes the latest schema listing to the file named by its one argument (`make schema` names
// src/storage/schema.sql), so that the checked file follows a new migration step.

#include <cstdio>
#include <fstream>

#include "storage/schema_listing.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: schema-listing FILE\n");
        return 2;
    }
    auto listing = tavoline::storage::latest_schema_listing();
    if (!listing) {
        std::fprintf(stderr, "%s\n", listing.message().c_str());
        return 1;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << *listing;
    out.close();
    if (!out) {
        std::fprintf(stderr, "could not write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
