/*
 * Pins down the contract of CTemplateList: an ordered list with a key index, which deletes its
 * objects only on request. The Tracked objects write their id into a set when they die, and each
 * test reads that set to see what the list deleted. Objects on the stack are taken out with
 * RemoveAll(FALSE) or left to the list's destructor; objects from the heap go through Remove or
 * RemoveAll(TRUE).
 */
#include <gtest/gtest.h>

#include <QString>
#include <set>

#include "platform/TemplateList.h"

namespace {

// Records which objects were deleted, so ownership can be checked without leaking.
struct Tracked
{
    explicit Tracked(std::set<int>* log, int id) : m_log(log), m_id(id) {}
    virtual ~Tracked() { m_log->insert(m_id); }
    // Must outlive the objects that write to it; the tests therefore declare their set first.
    std::set<int>* m_log;
    int m_id;
};

TEST(TemplateList, CheckedDuplicateIsRefusedAndFirstKept)
{
    std::set<int> deleted;
    Tracked a(&deleted, 1), b(&deleted, 2);
    CTemplateList<QString, Tracked*> list;
    EXPECT_TRUE(list.Add(QStringLiteral("P0300"), &a));
    EXPECT_FALSE(list.Add(QStringLiteral("P0300"), &b));
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.Find(QStringLiteral("P0300")), &a);
    // Text keys compare with case.
    EXPECT_EQ(list.Find(QStringLiteral("p0300")), nullptr);
    // A null object is refused even with the duplicate check switched off.
    EXPECT_FALSE(list.Add(QStringLiteral("X"), nullptr, FALSE));
    EXPECT_EQ(list.GetCount(), 1);
    list.RemoveAll(FALSE);
}

TEST(TemplateList, UncheckedDuplicateReplacesIndexAndKeepsBothInOrder)
{
    std::set<int> deleted;
    auto* first = new Tracked(&deleted, 1);
    auto* second = new Tracked(&deleted, 2);
    CTemplateList<int, Tracked*> list;
    ASSERT_TRUE(list.Add(7, first, FALSE));
    ASSERT_TRUE(list.Add(7, second, FALSE));
    EXPECT_EQ(list.Find(7), second);
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetAt(0), first);
    EXPECT_EQ(list.GetAt(1), second);
    list.RemoveAll(TRUE);
    // RemoveAll(TRUE) deleted just the object that key 7 still leads to. The replaced one stayed
    // alive, so the test has to delete it.
    EXPECT_EQ(deleted, std::set<int>{2});
    EXPECT_EQ(list.GetCount(), 0);
    delete first;
}

TEST(TemplateList, GetAtOutOfRangeGivesNull)
{
    std::set<int> deleted;
    Tracked a(&deleted, 1);
    CTemplateList<Tracked*> list; // keyed by the object itself
    ASSERT_TRUE(list.Add(&a, &a));
    // With one entry, position 1 is the first one past the end.
    for (int pos : {-1, 1, 1000, -1000})
        EXPECT_EQ(list.GetAt(pos), nullptr) << pos;
    EXPECT_EQ(list.GetAt(0), &a);
    list.RemoveAll(FALSE);
}

TEST(TemplateList, RemoveDeletesAndClosesTheGap)
{
    std::set<int> deleted;
    CTemplateList<DWORD, Tracked*> list;
    Tracked* items[3];
    for (int i = 0; i < 3; ++i) {
        items[i] = new Tracked(&deleted, i);
        // The keys run 10, 9, 8 against ids 0, 1, 2, so key and position cannot be confused: key 9
        // is the object with id 1.
        ASSERT_TRUE(list.Add(static_cast<DWORD>(10 - i), items[i]));
    }
    EXPECT_FALSE(list.Remove(99));
    EXPECT_TRUE(list.Remove(9));
    EXPECT_EQ(deleted, std::set<int>{1});
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetAt(0), items[0]);
    EXPECT_EQ(list.GetAt(1), items[2]);
    EXPECT_EQ(list.Find(9), nullptr);
    list.RemoveAll(TRUE);
    EXPECT_EQ(deleted, (std::set<int>{0, 1, 2}));
}

TEST(TemplateList, RemoveAllDeletesOnlyWhenExactlyTrue)
{
    // BOOL is an integer type, and 2 and -1 would pass a plain if. The list still empties for
    // them, but deletes nothing.
    for (BOOL flag : {FALSE, 2, -1}) {
        std::set<int> deleted;
        Tracked a(&deleted, 1), b(&deleted, 2);
        CTemplateList<Tracked*> list;
        list.Add(&a, &a);
        list.Add(&b, &b);
        list.RemoveAll(flag);
        EXPECT_TRUE(deleted.empty()) << flag;
        EXPECT_EQ(list.GetCount(), 0);
        EXPECT_EQ(list.Find(&a), nullptr);
    }
}

TEST(TemplateList, SameObjectUnderTwoKeysIsDeletedOnce)
{
    std::set<int> deleted;
    auto* shared = new Tracked(&deleted, 5);
    CTemplateList<QString, Tracked*> list;
    list.Add(QStringLiteral("a"), shared);
    list.Add(QStringLiteral("b"), shared);
    list.RemoveAll(TRUE); // ASan would report a double delete
    EXPECT_EQ(deleted, std::set<int>{5});
}

TEST(TemplateList, DestructorDeletesNothing)
{
    std::set<int> deleted;
    Tracked a(&deleted, 1), b(&deleted, 2);
    {
        auto* list = new CTemplateList<Tracked*>;
        list->Add(&a, &a);
        list->Add(&b, &b);
        delete list;
    }
    // Read while a and b are still in scope, before their own destructors write to the log.
    EXPECT_TRUE(deleted.empty());
}

} // namespace
