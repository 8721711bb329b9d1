// The service's stored world: the database schema, building it from the seed file, and the
// account check of the log-on.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/database.h"
#include "core/dialogue.h"
#include "core/seed.h"

namespace quillon::orviad {

// Creates the tables when missing; true on success.
bool CreateWorldSchema(Database& db);

// True when the world has been built already (a seeded database).
bool WorldIsSeeded(Database& db);

// Stores the seed's records in one transaction: the world's own kinds here, the others by the
// module that owns them, which then finish their part. False with `error` and nothing stored
// when a record is incomplete or unknown.
bool LoadSeedRecords(Database& db, const std::vector<SeedRecord>& records,
                     const std::vector<std::unique_ptr<Module>>& modules, std::string& error);

// The content of a seeded file: its "text" field (lines joined with CR LF) or, for "bytes: N",
// N bytes of a fixed pattern derived from the file's name.
std::string SeedFileContent(const SeedRecord& record);
// `size` bytes of that fixed pattern for the file `name`.
std::string PatternBytes(const std::string& name, std::int64_t size);

// Gives the account a new password (stored hashed); true on success.
bool ChangeAccountPassword(Database& db, const std::string& userId, const std::string& password);

// True when `userId` names an account and `password` is its password. The user number is
// compared without regard to case.
bool CheckAccount(Database& db, const std::string& userId, const std::string& password);

}  // namespace quillon::orviad
