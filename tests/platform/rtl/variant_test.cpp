/*
 * Covers the Variant value type: the kind each C++ type gives, conversions, equality, arrays, and
 * the ownership of texts and arrays through copies and moves. Empty and Null are kept apart: an
 * empty variant reads as "" or 0, while reading Null throws unless it goes through VarToStr or
 * VarToStrDef. The last two tests overwrite or destroy one holder and then read another, so a text
 * or array released too early shows up there.
 */
#include "platform/rtl/variant.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"

namespace zv {
namespace {

TEST(Variant, TypeInspection) {
    EXPECT_EQ(VarType(Variant()), varEmpty);
    EXPECT_EQ(VarType(Null()), varNull);
    EXPECT_EQ(VarType(Variant(1)), varInteger);
    // The C++ type decides the kind, not the size of the number: 1 and 1LL differ.
    EXPECT_EQ(VarType(Variant(1LL)), varInt64);
    EXPECT_EQ(VarType(Variant(1.5)), varDouble);
    EXPECT_EQ(VarType(Variant(Currency(1))), varCurrency);
    EXPECT_EQ(VarType(Variant(EncodeDate(2024, 1, 1))), varDate);
    EXPECT_EQ(VarType(Variant("x")), varString);
    EXPECT_EQ(VarType(Variant(true)), varBoolean);
    // ofKind names the kind outright, for an ordinal value; the string kind is refused at the end
    // of this test.
    EXPECT_EQ(VarType(Variant::ofKind(7, varSmallint)), varSmallint);
    EXPECT_TRUE(VarIsNull(Null()));
    EXPECT_FALSE(VarIsNull(Variant()));
    EXPECT_TRUE(VarIsClear(Variant()));
    EXPECT_TRUE(VarIsNumeric(Variant(Currency(1))));
    EXPECT_TRUE(VarIsOrdinal(Variant::ofKind(1, varByte)));
    EXPECT_FALSE(VarIsNumeric(Variant("1")));
    EXPECT_TRUE(VarIsStr(Variant(std::string("a"))));
    EXPECT_THROW(Variant::ofKind(1, varString), EVariantError);
}

TEST(Variant, Conversions) {
    EXPECT_EQ(Variant("42").AsInteger(), 42);
    // The text is read with a decimal comma and then rounded, a half going up: 2,5 gives 3, where
    // rounding to even would give 2.
    EXPECT_EQ(Variant("2,5").AsInt64(), 3);
    EXPECT_EQ(Variant(2.5).AsInteger(), 3);
    // True converts to -1, not to the 1 of a C++ bool.
    EXPECT_EQ(Variant(true).AsInteger(), -1);
    EXPECT_EQ(Variant("1234,56").AsCurrency(), Currency::parse("1234.56"));
    // The double nearest to 1.005 lies just below it, so the conversion has to round; cutting the
    // digits off would lose the 5.
    EXPECT_EQ(Variant(1.005).AsCurrency(), Currency::parse("1.005"));
    EXPECT_EQ(Variant(1.5).AsString(), "1,5");
    EXPECT_EQ(Variant(Currency::parse("10.5")).AsString(), "10,5");
    EXPECT_EQ(Variant(EncodeDate(2024, 3, 5)).AsString(), "05/03/2024");
    EXPECT_EQ(Variant("05/03/2024").AsDateTime(), EncodeDate(2024, 3, 5));
    // The whole part counts days and the fraction is the time of day: 45356 is 5 March 2024 and .5
    // is noon.
    EXPECT_EQ(Variant(45356.5).AsDateTime(), EncodeDateTime(2024, 3, 5, 12, 0, 0));
    EXPECT_TRUE(Variant("true").AsBoolean());
    EXPECT_FALSE(Variant(0).AsBoolean());
    EXPECT_EQ(Variant().AsString(), "");
    EXPECT_EQ(Variant().AsInteger(), 0);
    EXPECT_THROW(Null().AsInteger(), EVariantError);
    EXPECT_THROW(Null().AsString(), EVariantError);
    EXPECT_THROW(Variant("abc").AsFloat(), EVariantError);
    // Above the 32-bit maximum of 2147483647: refused, not wrapped.
    EXPECT_THROW(Variant(3000000000LL).AsInteger(), EVariantError);
    EXPECT_EQ(VarToStr(Null()), "");
    EXPECT_EQ(VarToStrDef(Null(), "-"), "-");
}

TEST(Variant, EqualityAndArrays) {
    // Null equals Null, unlike in SQL, but equals neither zero nor an empty variant.
    EXPECT_EQ(Null(), Null());
    EXPECT_FALSE(Null() == Variant(0));
    EXPECT_FALSE(Variant() == Null());
    // Numbers of different kinds compare by value; a text never equals a number here, even "1" and
    // 1.
    EXPECT_EQ(Variant(1), Variant(1LL));
    EXPECT_EQ(Variant(Currency(2)), Variant(2));
    EXPECT_EQ(Variant(0.5), Variant(Currency::parse("0.5")));
    EXPECT_FALSE(Variant("1") == Variant(1));
    const Variant keys = VarArrayOf({1, "A", Null()});
    EXPECT_TRUE(VarIsArray(keys));
    ASSERT_EQ(keys.arraySize(), 3u);
    EXPECT_EQ(keys[1].AsString(), "A");
    EXPECT_TRUE(VarIsNull(keys[2]));
    EXPECT_THROW(keys[3], EVariantError);
    EXPECT_EQ(keys, VarArrayOf({1, "A", Null()}));
    EXPECT_THROW(keys.AsString(), EVariantError);
}

// Short texts live in the variant, long ones are shared by its copies: every length, copied,
// moved and written over, keeps its own characters (and the sanitizers see each freed once).
TEST(Variant, TextsKeepTheirCharactersThroughCopiesMovesAndAssignments) {
    // Lengths run from 0 to 300 bytes, with 16 and 17 side by side. The text with a NUL inside
    // needs its length stored: looking for a terminator would stop after "a".
    const std::string texts[] = {"",
                                 "x",
                                 std::string("a\0b", 3),
                                 "0123456789ABCDEF",
                                 "0123456789ABCDEFG",
                                 "Atenção, FORNECEDOR & CIA",
                                 std::string(300, 'z')};
    for (const std::string& t : texts) {
        SCOPED_TRACE(t.size());
        Variant a(t);
        Variant copy = a;
        Variant moved = std::move(a);
        EXPECT_EQ(copy.AsString(), t);
        EXPECT_EQ(moved.AsString(), t);
        EXPECT_EQ(copy, moved);
        EXPECT_EQ(VarType(moved), varString);

        // The 40-byte text held here has to be released when the copy is written over it.
        Variant over(std::string(40, 'q'));
        over = copy;
        EXPECT_EQ(over.AsString(), t);
        const Variant& same = over;
        // Assigning a variant to itself: letting go of the old text before taking the new one
        // could destroy the very text being assigned.
        over = same;
        EXPECT_EQ(over.AsString(), t);
        // Writing over one holder must leave the text of the others alone, which is why over is
        // read again after each assignment.
        copy = Variant(7);
        EXPECT_EQ(copy.AsInteger(), 7);
        EXPECT_EQ(over.AsString(), t);
        moved = Variant(std::string(20, 'w'));
        EXPECT_EQ(moved.AsString(), std::string(20, 'w'));
        EXPECT_EQ(over.AsString(), t);
    }
    // Equal length with only the last character different, then a text that is the beginning of
    // the other.
    EXPECT_FALSE(Variant("0123456789ABCDEFG") == Variant("0123456789ABCDEFH"));
    EXPECT_FALSE(Variant("0123456789ABCDEF") == Variant("0123456789ABCDEFG"));
    // Twenty characters, more than a 64-bit number has digits, but the leading zeros do not count
    // as overflow.
    EXPECT_EQ(Variant("00000000000000000042").AsInteger(), 42);
}

TEST(Variant, ArrayCopiesOutliveTheOriginal) {
    Variant copy;
    {
        // keys is destroyed at the end of this block, so copy must keep the long text and the
        // nested array alive by itself.
        const Variant keys = VarArrayOf({std::string(50, 'k'), 1, VarArrayOf({"in", 2.5})});
        copy = keys;
    }
    ASSERT_EQ(copy.arraySize(), 3u);
    EXPECT_EQ(copy[0].AsString(), std::string(50, 'k'));
    EXPECT_EQ(copy[2][0].AsString(), "in");
    Variant moved = std::move(copy);
    EXPECT_EQ(moved[1].AsInteger(), 1);
    moved = Null();
    EXPECT_TRUE(VarIsNull(moved));
}

}  // namespace
}  // namespace zv
