// Kinds are told apart by the address of a constant of their own; the table finds each among many
// that share home slots, keeps the others when one is cleared, and says when it is full.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "engine/core/KindTable.hpp"

namespace {

using engine::Kind;
using engine::KindOf;
using engine::KindTable;

template <int N>
struct Numbered {};

// The kinds of Numbered<0> to Numbered<Count - 1>, in chunks a fold expression can take.
template <int Base, int... N>
void AddKinds(std::vector<Kind>& kinds, std::integer_sequence<int, N...>) {
    (kinds.push_back(KindOf<Numbered<Base + N>>()), ...);
}
template <int Count, int Base = 0>
std::vector<Kind> Kinds(std::vector<Kind> kinds = {}) {
    constexpr int kChunk = 100;
    if constexpr (Count - Base <= kChunk) {
        AddKinds<Base>(kinds, std::make_integer_sequence<int, Count - Base>());
        return kinds;
    } else {
        AddKinds<Base>(kinds, std::make_integer_sequence<int, kChunk>());
        return Kinds<Count, Base + kChunk>(std::move(kinds));
    }
}

TEST(KindTable, EveryKindFindsItsOwnValueAmongManyAndAClearedOneGoesAlone) {
    // Far more kinds than a runtime has, so that many share a home slot and probe past each other.
    const std::vector<Kind> kinds = Kinds<200>();
    EXPECT_EQ(std::set<Kind>(kinds.begin(), kinds.end()).size(), kinds.size()) << "two types, one kind";
    EXPECT_EQ(KindOf<Numbered<3>>(), KindOf<Numbered<3>>());

    KindTable<int*> table;
    std::vector<int> values(kinds.size());
    for (size_t i = 0; i < kinds.size(); ++i) ASSERT_TRUE(table.Set(kinds[i], &values[i]));
    for (size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(table.Find(kinds[i]), &values[i]) << i;
    EXPECT_EQ(table.Find(KindOf<Numbered<999>>()), nullptr);

    table.Clear(&values[10]);
    EXPECT_EQ(table.Find(kinds[10]), nullptr);
    for (size_t i = 0; i < kinds.size(); ++i) {
        if (i != 10) {
            EXPECT_EQ(table.Find(kinds[i]), &values[i]) << i;
        }
    }
    // A cleared kind takes a value again in its own slot.
    ASSERT_TRUE(table.Set(kinds[10], &values[11]));
    EXPECT_EQ(table.Find(kinds[10]), &values[11]);
}

TEST(KindTable, AFullTableRefusesANewKindButStillTakesAKnownOne) {
    KindTable<int*> table;
    const std::vector<Kind> kinds = Kinds<KindTable<int*>::kSlots + 1>();
    int v = 0;
    for (size_t i = 0; i < KindTable<int*>::kSlots; ++i) ASSERT_TRUE(table.Set(kinds[i], &v));
    EXPECT_FALSE(table.Set(kinds.back(), &v));
    EXPECT_EQ(table.Find(kinds.back()), nullptr);
    EXPECT_TRUE(table.Set(kinds.front(), nullptr));
    EXPECT_EQ(table.Find(kinds.front()), nullptr);
}

}  // namespace
