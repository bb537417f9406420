/*
 * Ties SQLite statements and transactions to a scope, so that leaving it by any path finalizes the
 * one and ends the other. A Statement is prepared, bound, stepped and then read by column; reset()
 * readies it for another round. Neither class owns the connection, which must outlive both.
 */
#pragma once

// A prepared SQLite statement and a write transaction, for the server's stores. Outside text
// only ever goes in through bind().

#include <cstdint>
#include <sqlite3.h>
#include <string>
#include <string_view>

namespace m3::sqlite {

class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        // A failed prepare shows as ok() being false, and step() then returns SQLITE_ERROR.
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) stmt_ = nullptr;
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return stmt_ != nullptr; }
    void bind(int index, std::string_view text) {
        // SQLITE_TRANSIENT makes SQLite copy the text, so the view may die before step().
        sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    void bind(int index, std::int64_t value) { sqlite3_bind_int64(stmt_, index, value); }
    void bindBlob(int index, const void* data, std::size_t size) {
        sqlite3_bind_blob64(stmt_, index, data, size, SQLITE_TRANSIENT);
    }
    int step() { return ok() ? sqlite3_step(stmt_) : SQLITE_ERROR; }
    void reset() {
        sqlite3_reset(stmt_);
        // sqlite3_reset alone keeps the old bound values.
        sqlite3_clear_bindings(stmt_);
    }
    std::string text(int column) const {
        // The text is fetched before its byte count, as the fetch may convert the value. NULL
        // becomes "".
        const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return data == nullptr
                   ? std::string()
                   : std::string(data, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
    }
    std::int64_t integer(int column) const { return sqlite3_column_int64(stmt_, column); }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Rolls back unless committed.
class Transaction {
public:
    explicit Transaction(sqlite3* db) : db_(db) {
        // IMMEDIATE takes the write lock at the start, not at the first write, so a busy database
        // shows in began().
        began_ = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~Transaction() {
        if (began_ && !done_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    bool began() const { return began_; }
    bool commit() {
        // A failed COMMIT leaves done_ false, so the destructor still rolls back.
        done_ = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        return done_;
    }

private:
    sqlite3* db_;
    bool began_ = false;
    bool done_ = false;
};

}  // namespace m3::sqlite
