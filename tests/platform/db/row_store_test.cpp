#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/db/memory_dataset.h"
#include "platform/db/row_blocks.h"
#include "platform/db/update_sql.h"
#include "platform/rtl/exceptions.h"
#include "tests/platform/db/db_fixture.h"

namespace zv {
namespace {

using test::MemoryDatabase;

constexpr std::size_t kMB = 1024 * 1024;

// The lengths where the row store changes its way: the tag's short length, the first block, a
// row that needs a bigger block than the next one, the row with a block of its own, the full
// block, and the longest row a record holds.
const std::size_t kLengths[] = {
    0,    1,     14,    15,    127,   128,        1023,           1024, 1025,    2000,
    2001, 10000, 65535, 65536, 65537, 256 * 1024, 256 * 1024 + 1, kMB,  16 * kMB};

// A text whose every byte tells where it sits, so that a row cut short or overlapped shows.
std::string patterned(std::size_t n, unsigned seed) {
    static const std::string period = [] {
        std::string p;
        for (int i = 0; i < 2 * 26; ++i) p += static_cast<char>('a' + (i * 7) % 26);
        return p;
    }();
    std::string s;
    s.reserve(n + 26);
    const std::size_t from = seed % 26;
    while (s.size() < n) s.append(period, from, 26);
    s.resize(n);
    return s;
}

// Bytes that repeat every 251 (a prime, so rows that start at different places differ).
const std::vector<std::byte>& pattern() {
    static const std::vector<std::byte> bytes = [] {
        std::vector<std::byte> b(16 * 1024 * 1024 + 251);
        for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<std::byte>(i % 251);
        return b;
    }();
    return bytes;
}

struct Head {
    std::uint64_t id = 0;
};

// Rows of random sizes, from empty to 16 MB, each written whole and read back whole after all
// the others were taken; then the blocks are reset and taken again.
TEST(RowStore, RowsOfAnySizeKeepTheirBytes) {
    std::mt19937_64 random(20261216);
    std::uniform_int_distribution<int> magnitude(0, 24);  // 2^24 bytes = 16 MB
    RowBlocks<Head> blocks;
    for (int round = 0; round < 4; ++round) {
        struct Taken {
            std::byte* at;
            std::size_t n;
            unsigned seed;
        };
        std::vector<Taken> taken;
        std::size_t total = 0;
        while (total < 40 * kMB && taken.size() < 3000) {
            const int m = magnitude(random);
            const std::size_t top = std::size_t{1} << m;
            std::size_t n = std::uniform_int_distribution<std::size_t>(top / 2, top)(random);
            if (m == 0) n = 0;
            const auto seed = static_cast<unsigned>(taken.size());
            std::byte* at = blocks.bytes(n);
            if (n) std::memcpy(at, pattern().data() + seed % 251, n);
            taken.push_back({at, n, seed});
            total += n;
            Head* h = blocks.add();
            h->id = seed;
        }
        for (const Taken& t : taken)
            ASSERT_TRUE(t.n == 0 || std::memcmp(t.at, pattern().data() + t.seed % 251, t.n) == 0)
                << "round " << round << ", row of " << t.n << " bytes";
        blocks.reset();
    }
}

// A value seen where it lies is the value read whole: the same kind, bits and text, and the
// next value starts at the same place, for every kind the row packs.
TEST(RowStore, ACellSeenWhereItLiesIsTheValueReadWhole) {
    const std::vector<Variant> values = {
        Null(),
        Variant(),
        Variant(""),
        Variant(std::string(14, 'a')),
        Variant(std::string(15, 'b')),
        Variant(patterned(300, 3)),
        Variant(0),
        Variant(-1),
        Variant(INT32_MIN),
        Variant(static_cast<long long>(INT64_MIN)),
        Variant(9007199254740993LL),
        Variant::ofKind(-5, varSmallint),
        Variant::ofKind(200, varByte),
        Variant::ofKind(4000000000LL, varLongWord),
        Variant(true),
        Variant(false),
        Variant(-0.0),
        Variant(0.1),
        Variant(-1e300),
        Variant(Currency::fromRaw(-12345)),
        Variant(EncodeDateTime(2026, 12, 15, 8, 30, 5, 7)),
        Variant(EncodeDate(1899, 12, 30)),
        VarArrayOf({Variant(1), Variant("dois")}),
    };
    PackedValues row;
    for (const Variant& v : values) row.add(v);
    row.addInteger(INT64_MAX);
    row.addText("pelo texto");
    const std::byte* whole = row.bytes().data();
    const std::byte* seen = whole;
    for (std::size_t i = 0; i < values.size() + 2; ++i) {
        const Variant v = PackedValues::read(whole);
        const PackedCell c = PackedValues::cell(seen);
        ASSERT_EQ(seen, whole) << i;
        ASSERT_EQ(c.type, v.type()) << i;
        if (c.type == varString) {
            EXPECT_EQ(c.text, v.textView()) << i;
        } else if (c.isFixed()) {
            EXPECT_EQ(c.bits, v.bits()) << i;
        }
        EXPECT_EQ(c.isClear(), VarIsClear(v)) << i;
    }
    EXPECT_EQ(seen, row.bytes().data() + row.bytes().size());
}

// Each long text, alone in its row and among short rows, through a memory dataset: appended,
// read back, edited longer and shorter in its place.
TEST(RowStore, LongTextsComeBackWholeFromADataset) {
    TMemoryDataset m;
    m.addFieldDef("ID", ftInteger);
    m.addFieldDef("OBSERVACAO", ftMemo);
    m.addFieldDef("NOME", ftString, 20);
    m.Open();
    int id = 0;
    for (std::size_t n : kLengths) {
        m.Append();
        m.FieldByName("ID").SetAsInteger(++id);
        m.FieldByName("OBSERVACAO").SetAsString(patterned(n, static_cast<unsigned>(id)));
        m.FieldByName("NOME").SetAsString("curto");
        m.Post();
    }
    id = 0;
    for (m.First(); !m.Eof(); m.Next()) {
        ++id;
        const std::size_t n = kLengths[id - 1];
        ASSERT_EQ(m.FieldByName("ID").AsInteger(), id);
        const std::string back = m.FieldByName("OBSERVACAO").AsString();
        ASSERT_EQ(back.size(), n);
        ASSERT_EQ(back, patterned(n, static_cast<unsigned>(id))) << n;
        ASSERT_EQ(m.FieldByName("NOME").AsString(), "curto");
    }
    // Every row in turn grows past its room, then shrinks back into it.
    for (m.First(); !m.Eof(); m.Next()) {
        const std::string longer = patterned(m.FieldByName("OBSERVACAO").AsString().size() * 2 + 3,
                                             static_cast<unsigned>(m.RecNo()));
        m.Edit();
        m.FieldByName("OBSERVACAO").SetAsString(longer);
        m.Post();
        ASSERT_EQ(m.FieldByName("OBSERVACAO").AsString(), longer);
        m.Edit();
        m.FieldByName("OBSERVACAO").SetAsString("x");
        m.Post();
        ASSERT_EQ(m.FieldByName("OBSERVACAO").AsString(), "x");
    }
    EXPECT_EQ(m.RecordCount(), static_cast<int>(std::size(kLengths)));
}

// The same lengths read from the database: a query read whole, one read forward only and one
// that reads its keys first, each giving every text whole.
TEST(RowStore, LongTextsComeBackWholeFromTheDatabase) {
    MemoryDatabase db(
        "CREATE TABLE ZORVA_FIN__NOTA (ID NUMBER(9) PRIMARY KEY, TEXTO CLOB, VALOR NUMBER(15,2));");
    {
        TQuery ins;
        ins.SQL().Add("INSERT INTO ZORVA_FIN.NOTA (ID, TEXTO, VALOR) VALUES (:ID, :TEXTO, 1.5)");
        int id = 0;
        for (std::size_t n : kLengths) {
            ins.ParamByName("ID").SetAsInteger(++id);
            ins.ParamByName("TEXTO").SetAsString(patterned(n, static_cast<unsigned>(id)));
            ins.ExecSQL();
        }
    }
    struct Way {
        const char* name;
        bool forwardOnly;
        const char* keyField;
    };
    for (const Way way : {Way{"inteira", false, ""}, Way{"só adiante", true, ""},
                          Way{"chaves primeiro", false, "ID"}}) {
        TQuery q;
        q.SQL().Add("SELECT ID, TEXTO, VALOR FROM ZORVA_FIN.NOTA ORDER BY ID");
        q.SetUniDirectional(way.forwardOnly);
        q.SetKeyField(way.keyField);
        q.Open();
        int id = 0;
        for (; !q.Eof(); q.Next()) {
            ++id;
            const std::size_t n = kLengths[id - 1];
            const std::string back = q.FieldByName("TEXTO").AsString();
            ASSERT_EQ(back.size(), n) << way.name;
            ASSERT_EQ(back, patterned(n, static_cast<unsigned>(id))) << way.name << " " << n;
            ASSERT_EQ(q.FieldByName("VALOR").AsString(), "1,5");
        }
        EXPECT_EQ(id, static_cast<int>(std::size(kLengths))) << way.name;
    }
}

}  // namespace
}  // namespace zv
