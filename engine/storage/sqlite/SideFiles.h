#pragma once
// The files the store moves or copies beside the settings file, never deleting any: a
// damaged file with its log, a damaged log alone, a log without its database. Each gets a
// name stamped with the time, numbered when that name is taken.

#include <string>

namespace engine::sqlite {

// "<file>-wal": SQLite's write-ahead log of `file`.
std::string logOf(const std::string& file);

// Moves `file` and its log to "<file>.damaged-<time>" (and "...-wal"); the shared-memory
// index goes. The new name, empty when the file could not be moved.
std::string moveAsideWithLog(const std::string& file);

// Keeps `bytes` (a damaged log as it was) as "<file>-wal.damaged-<time>"; the name, empty
// when it could not be written.
std::string keepDamagedLog(const std::string& file, const std::string& bytes);

// Moves a log whose database is missing to "<file>.orphan-<time>-wal", so it is never
// replayed into a new, empty file; the new name.
std::string moveOrphanLog(const std::string& file);

}  // namespace engine::sqlite
