// A large object read a piece at a time: the pieces add up to the stored bytes whatever their
// size and content, no piece is larger than asked, and a missing row, a bad name or a change to
// the row while it is read are told.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/db/large_object.h"
#include "platform/rtl/exceptions.h"
#include "tests/platform/db/db_fixture.h"

namespace zv {
namespace {

// GoogleTest builds a new fixture for each test, so every test starts with an empty table and may
// use the same ids. The table is created as ZORVA_FIN__ANEXO but read as ZORVA_FIN.ANEXO.
class LargeObject : public ::testing::Test {
  protected:
    test::MemoryDatabase db{
        "CREATE TABLE ZORVA_FIN__ANEXO (ID NUMBER(9) NOT NULL PRIMARY KEY, ARQUIVO BLOB);"};

    // Binds the content instead of writing it into the statement, so NUL and non-text bytes arrive
    // unchanged. A failed ASSERT returns from this helper alone; the calling test goes on.
    void store(std::int64_t id, const std::string& bytes) {
        sqlite3_stmt* s = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db.handle, "INSERT INTO ZORVA_FIN__ANEXO VALUES (?1, ?2)", -1,
                                     &s, nullptr),
                  SQLITE_OK);
        sqlite3_bind_int64(s, 1, id);
        // The data pointer of an empty std::string is not null, so SQLite stores a blob of length
        // zero here and not NULL.
        sqlite3_bind_blob64(s, 2, bytes.data(), bytes.size(), SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(s), SQLITE_DONE);
        sqlite3_finalize(s);
    }

    // The pieces of row `id`, read `chunk` bytes at a time.
    std::vector<std::string> pieces(std::int64_t id, std::size_t chunk, bool* found = nullptr) {
        std::vector<std::string> out;
        // The sink copies each view into a string, because a string_view owns no bytes and the
        // pieces are compared after the read has ended.
        bool f = streamLargeObject(
            db.database, "ZORVA_FIN.ANEXO", "ARQUIVO", "ID", id,
            [&](std::string_view p) { out.emplace_back(p); }, chunk);
        if (found) *found = f;
        return out;
    }
};

std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& p : v) s += p;
    return s;
}

TEST_F(LargeObject, PiecesAddUpToTheStoredBytes) {
    std::string big(300 * 1024 + 7, '\0');
    // 131 * 4096 is a multiple of 256, so without the i / 4096 term each 4096-byte block would be
    // the same and a repeated or swapped block would go unnoticed.
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>((i * 131 + i / 4096) % 256);
    // The count is the length divided by the chunk, rounded up: 11 bytes by 4 give 4, 4 and 3;
    // 307,207 by 65,536 give four full pieces and one of 45,063. Empty content gives no piece at
    // all.
    const struct Case {
        const char* what;
        std::string bytes;
        std::size_t chunk;
        std::size_t pieces;
    } cases[] = {
        {"empty", "", 4, 0},
        {"one byte", "A", 4, 1},
        {"a NUL inside, larger than a chunk", std::string("ab\0cd\0\0efg\xff", 11), 4, 3},
        {"exactly two chunks", "abcdefgh", 4, 2},
        {"across many pages", big, 64 * 1024, 5},
    };
    std::int64_t id = 0;
    for (const auto& c : cases) {
        store(++id, c.bytes);
        bool found = false;
        auto p = pieces(id, c.chunk, &found);
        EXPECT_TRUE(found) << c.what;
        EXPECT_EQ(p.size(), c.pieces) << c.what;
        for (const auto& piece : p) EXPECT_LE(piece.size(), c.chunk) << c.what;
        // Compared inside EXPECT_TRUE, so a mismatch does not print 300 KB of bytes.
        EXPECT_TRUE(joined(p) == c.bytes) << c.what;
    }
}

TEST_F(LargeObject, NullTextAndMissingRows) {
    // A NULL content and a missing row both give no pieces; the found result alone tells them
    // apart. The number 42 comes back as its digits.
    db.run("INSERT INTO ZORVA_FIN__ANEXO VALUES (1, NULL), (2, 'texto é'), (3, 42)");
    bool found = false;
    EXPECT_TRUE(pieces(1, 4, &found).empty());
    EXPECT_TRUE(found);
    EXPECT_EQ(joined(pieces(2, 4)), "texto é");
    EXPECT_EQ(joined(pieces(3, 4)), "42");
    EXPECT_TRUE(pieces(9, 4, &found).empty());
    EXPECT_FALSE(found);
}

TEST_F(LargeObject, NamesAreCheckedBeforeTheyReachTheStatement) {
    db.run("INSERT INTO ZORVA_FIN__ANEXO VALUES (1, X'41')");
    auto sink = [](std::string_view) {};
    const struct {
        const char* table;
        const char* column;
        const char* key;
    } bad[] = {
        {"ZORVA_FIN.ANEXO WHERE 1=1 --", "ARQUIVO", "ID"},
        {"ZORVA_FIN.ANEXO", "ARQUIVO\"", "ID"},
        {"ZORVA_FIN.ANEXO", "ARQUIVO", "ID = ID OR 1"},
        {"NINGUEM.ANEXO", "ARQUIVO", "ID"},
        {"ZORVA_FIN.", "ARQUIVO", "ID"},
        {"ZORVA_FIN.SEM_TABELA", "ARQUIVO", "ID"},
    };
    for (const auto& b : bad)
        EXPECT_THROW(streamLargeObject(db.database, b.table, b.column, b.key, 1, sink),
                     EDatabaseError)
            << b.table << " " << b.column << " " << b.key;
}

TEST_F(LargeObject, AChangeWhileReadingOrARaisingSinkStopsTheRead) {
    store(1, std::string(64, 'x'));
    int calls = 0;
    // 64 bytes by 16 would take four calls, so a count of one shows that the read ended at the
    // piece during which the row changed.
    EXPECT_THROW(streamLargeObject(
                     db.database, "ZORVA_FIN.ANEXO", "ARQUIVO", "ID", 1,
                     [&](std::string_view) {
                         ++calls;
                         db.run("UPDATE ZORVA_FIN__ANEXO SET ARQUIVO = X'00' WHERE ID = 1");
                     },
                     16),
                 EDatabaseError);
    EXPECT_EQ(calls, 1);
    store(2, std::string(64, 'y'));
    calls = 0;
    // The sink's exception must reach the caller as its own type, with no further piece delivered
    // after it.
    EXPECT_THROW(streamLargeObject(
                     db.database, "ZORVA_FIN.ANEXO", "ARQUIVO", "ID", 2,
                     [&](std::string_view) {
                         ++calls;
                         throw EInOutError("disco cheio");
                     },
                     16),
                 EInOutError);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace zv
