/*
 * Checks array, list, map and typed pointer collections with GoogleTest, first by direct calls and
 * then through archives in memory. Serialization tests send a collection through a storing archive
 * into a byte vector and load it back from there, so they can compare both the content and the
 * exact bytes. Elements that are objects are held by pointer and are not deleted by the
 * collections, so each test frees what it created and what loading created. Where objects are
 * shared, one archive has to carry every collection involved, and loading has to follow the
 * storing order. The last tests feed in damaged bytes and look at the exception and at what the
 * collection holds afterwards.
 */
#include "archive.h"
#include "coll.h"
#include "file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

// A small serializable object for the object collections.
class CCollItem : public CObject {
    DECLARE_SERIAL(CCollItem)
public:
    // Loading creates the object through its runtime class before any data is known, so a
    // constructor without arguments has to exist. Serialize then fills in both fields.
    CCollItem() = default;
    CCollItem(int n, const CString& s) : m_n(n), m_s(s) {}
    void Serialize(CArchive& ar) override
    {
        // Both branches must use the same order and the same widths. The number travels as a LONG
        // and goes through a local variable on loading, since m_n is an int.
        if (ar.IsStoring()) {
            ar << static_cast<LONG>(m_n) << m_s;
        } else {
            LONG n = 0;
            ar >> n >> m_s;
            m_n = n;
        }
    }
    int m_n = 0;
    CString m_s;
};
// The last argument is the schema number that is stored with the class. Changing it makes archives
// written with the old number fail to load.
IMPLEMENT_SERIAL(CCollItem, CObject, 1)

// Another class, for typed collections that meet the wrong one.
class CCollOther : public CObject {
    DECLARE_SERIAL(CCollOther)
public:
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << m_w;
        else
            ar >> m_w;
    }
    // The nonzero start value gives the object some content to store without a constructor that
    // sets it.
    WORD m_w = 7;
};
IMPLEMENT_SERIAL(CCollOther, CObject, 0)

namespace {

using Bytes = std::vector<BYTE>;

// Runs fn on a storing archive and returns what it wrote. The callback may store several
// collections, which then share one archive and so one table of known objects.
Bytes StoreColl(const std::function<void(CArchive&)>& fn)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        fn(ar);
        // Closing flushes the archive's buffer into the file. If the bytes were fetched before
        // this, the tail of the data could be absent.
        ar.Close();
    }
    return file.GetBytes();
}

// Loads and checks that every byte was read.
void LoadColl(const Bytes& bytes, const std::function<void(CArchive&)>& fn)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    // The archive is declared after the file, so it is destroyed first and never outlives the file
    // it reads from.
    CArchive ar(&file, CArchive::load);
    fn(ar);
    EXPECT_EQ(ar.GetRemaining(), 0u);
}

// Stores src and loads the result into dst, which is not cleared first. A test can therefore put
// something into dst beforehand and see whether loading replaces it or adds to it. Objects created
// by loading are left to the caller.
template <class C>
void RoundTrip(C& src, C& dst)
{
    const Bytes bytes = StoreColl([&](CArchive& ar) { src.Serialize(ar); });
    LoadColl(bytes, [&](CArchive& ar) { dst.Serialize(ar); });
}

// Deletes each distinct object once.
void DeleteObjects(std::initializer_list<CObject*> objects)
{
    // The set drops repeated pointers, so a caller may name an object that was found in several
    // places without deleting it twice. A null pointer is harmless here as well.
    std::set<CObject*> unique(objects);
    for (CObject* p : unique)
        delete p;
}

// Widens every element to 64 bits so that arrays of different element types compare against one
// vector type. Negative values wrap, so an int of -1 becomes 0xFFFFFFFFFFFFFFFF, which is fine as
// long as both sides of a comparison pass through here.
template <class A>
std::vector<std::uint64_t> Values(const A& a)
{
    std::vector<std::uint64_t> v;
    for (INT_PTR i = 0; i < a.GetSize(); i++)
        v.push_back(a[i]);
    return v;
}

// GetNext answers the element at pos and moves pos to the one after it. It turns null after the
// last element, and is null from the start for an empty list, so the loop needs no special case.
std::vector<std::string> Forward(const CStringList& list)
{
    std::vector<std::string> v;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
        v.push_back(list.GetNext(pos).ToUtf8());
    return v;
}

// Walks the links in the other direction. Comparing this with Forward shows a node whose next link
// is right but whose previous link is not.
std::vector<std::string> Backward(const CStringList& list)
{
    std::vector<std::string> v;
    for (POSITION pos = list.GetTailPosition(); pos != nullptr;)
        v.push_back(list.GetPrev(pos).ToUtf8());
    return v;
}

// Gives only the keys, in iteration order, because the values are pointers that differ from run to
// run.
std::vector<std::string> MapKeys(const CMapStringToOb& map)
{
    std::vector<std::string> v;
    CString key;
    CObject* value = nullptr;
    for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
        map.GetNextAssoc(pos, key, value);
        v.push_back(key.ToUtf8());
    }
    return v;
}

// Joins each pair as key=value, so a single comparison covers the order, the keys and the values.
// The entry "one" with value "1" becomes "one=1".
std::vector<std::string> Keys(const CMapStringToString& map)
{
    std::vector<std::string> v;
    CString key, value;
    for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
        map.GetNextAssoc(pos, key, value);
        v.push_back(key.ToUtf8() + "=" + value.ToUtf8());
    }
    return v;
}

// Empties the array first, so a test can use the same array again for its next step.
void Fill(CWordArray& a, std::initializer_list<WORD> values)
{
    a.RemoveAll();
    for (WORD w : values)
        a.Add(w);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Arrays

TEST(CollArray, SetSizeKeepsElementsAndZeroesNewOnes)
{
    CDWordArray a;
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(a.GetUpperBound(), -1);
    // An empty array has no buffer at all, which is why callers must not count on a non-null
    // pointer here.
    EXPECT_EQ(a.GetData(), nullptr);
    a.SetSize(2, 16);
    a[0] = 5;
    a.SetAt(1, 6);
    // Growing from 2 to 4 has to keep 5 and 6 and set the two new elements to zero.
    a.SetSize(4);
    EXPECT_EQ(Values(a), (std::vector<std::uint64_t>{5, 6, 0, 0}));
    EXPECT_EQ(a.GetCount(), 4);
    EXPECT_EQ(a.GetUpperBound(), 3);
    a.SetSize(1);
    // After shrinking to one element this gives back the spare capacity, which can move the
    // buffer. The remaining 5 must survive that.
    a.FreeExtra();
    EXPECT_EQ(Values(a), (std::vector<std::uint64_t>{5}));
    EXPECT_EQ(a.GetData()[0], 5u);

    CObArray objs;
    objs.SetSize(3);
    for (INT_PTR i = 0; i < 3; i++)
        EXPECT_EQ(objs[i], nullptr);
}

TEST(CollArray, InsertAtEdgeCases)
{
    struct Case {
        const char* name;
        std::function<void(CWordArray&)> op;
        std::vector<std::uint64_t> expected;
    };
    // Every row starts from 1, 2, 3. Inserting two nines at index 5 first fills indexes 3 and 4
    // with zeros and then puts the nines at 5 and 6, for a size of 7. Removing zero elements at
    // index 3 is allowed although index 3 is the size, whereas removing one element there throws.
    const Case cases[] = {
        {"at the front", [](CWordArray& a) { a.InsertAt(0, 9); }, {9, 1, 2, 3}},
        {"at the end", [](CWordArray& a) { a.InsertAt(3, 9); }, {1, 2, 3, 9}},
        {"past the end grows with zeros", [](CWordArray& a) { a.InsertAt(5, 9, 2); }, {1, 2, 3, 0, 0, 9, 9}},
        {"several copies", [](CWordArray& a) { a.InsertAt(1, 9, 3); }, {1, 9, 9, 9, 2, 3}},
        {"zero copies", [](CWordArray& a) { a.InsertAt(1, 9, 0); }, {1, 2, 3}},
        {"remove the first", [](CWordArray& a) { a.RemoveAt(0); }, {2, 3}},
        {"remove the last", [](CWordArray& a) { a.RemoveAt(2); }, {1, 2}},
        {"remove all", [](CWordArray& a) { a.RemoveAt(0, 3); }, {}},
        {"remove none at the end", [](CWordArray& a) { a.RemoveAt(3, 0); }, {1, 2, 3}},
        {"grow by SetAtGrow", [](CWordArray& a) { a.SetAtGrow(4, 8); }, {1, 2, 3, 0, 8}},
        {"Add answers the index", [](CWordArray& a) { EXPECT_EQ(a.Add(4), 3); }, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new array for each row keeps one operation from affecting the next.
        CWordArray a;
        Fill(a, {1, 2, 3});
        c.op(a);
        EXPECT_EQ(Values(a), c.expected);
    }
}

TEST(CollArray, BadIndexesThrowAndLeaveTheArray)
{
    // The array holds three elements, so 3 is the first index that cannot be read or set.
    // RemoveAt(2, 2) starts at a valid index but would end at 4, so the sum of index and count has
    // to be checked and not just the index.
    const std::pair<const char*, std::function<void(CWordArray&)>> cases[] = {
        {"GetAt(-1)", [](CWordArray& a) { (void)a.GetAt(-1); }},
        {"GetAt(size)", [](CWordArray& a) { (void)a.GetAt(3); }},
        {"const []", [](CWordArray& a) { (void)static_cast<const CWordArray&>(a)[3]; }},
        {"[]", [](CWordArray& a) { a[-1] = 1; }},
        {"ElementAt", [](CWordArray& a) { a.ElementAt(3) = 1; }},
        {"SetAt", [](CWordArray& a) { a.SetAt(3, 1); }},
        {"SetAtGrow(-1)", [](CWordArray& a) { a.SetAtGrow(-1, 1); }},
        {"SetSize(-1)", [](CWordArray& a) { a.SetSize(-1); }},
        {"InsertAt(-1)", [](CWordArray& a) { a.InsertAt(-1, 1); }},
        {"InsertAt count -1", [](CWordArray& a) { a.InsertAt(0, 1, -1); }},
        {"InsertAt null array", [](CWordArray& a) { a.InsertAt(0, static_cast<const CWordArray*>(nullptr)); }},
        {"RemoveAt(size)", [](CWordArray& a) { a.RemoveAt(3); }},
        {"RemoveAt past the end", [](CWordArray& a) { a.RemoveAt(2, 2); }},
        {"RemoveAt(-1)", [](CWordArray& a) { a.RemoveAt(-1); }},
        {"RemoveAt count -1", [](CWordArray& a) { a.RemoveAt(0, -1); }},
    };
    for (const auto& [name, op] : cases) {
        SCOPED_TRACE(name);
        CWordArray a;
        Fill(a, {1, 2, 3});
        EXPECT_THROW(op(a), CInvalidArgException);
        // The same content after the throw means that arguments are checked before anything is
        // moved or resized.
        EXPECT_EQ(Values(a), (std::vector<std::uint64_t>{1, 2, 3}));
    }
}

TEST(CollArray, InsertAppendAndCopyArraysIncludingItself)
{
    CWordArray a, b;
    Fill(a, {1, 2});
    Fill(b, {7, 8});
    a.InsertAt(1, &b);
    EXPECT_EQ(Values(a), (std::vector<std::uint64_t>{1, 7, 8, 2}));
    // Source and target are the same array here. Opening the gap at the front shifts the elements
    // that are still to be copied, so the insertion must work from the content as it was before
    // the call.
    a.InsertAt(0, &a);
    EXPECT_EQ(Values(a), (std::vector<std::uint64_t>{1, 7, 8, 2, 1, 7, 8, 2}));
    b.InsertAt(3, &b);  // past the end: a zero, then the array as it was
    EXPECT_EQ(Values(b), (std::vector<std::uint64_t>{7, 8, 0, 7, 8}));

    Fill(a, {1, 2});
    // Append answers the index of the first element it added, which is the old size of 2. It must
    // add two elements and not chase its own growing end.
    EXPECT_EQ(a.Append(a), 2);
    EXPECT_EQ(Values(a), (std::vector<std::uint64_t>{1, 2, 1, 2}));
    b.Copy(a);
    // Emptying the source shows that Copy gave b elements of its own.
    a.RemoveAll();
    EXPECT_EQ(Values(b), (std::vector<std::uint64_t>{1, 2, 1, 2}));
    // Copying an array onto itself must not empty it first, or there would be nothing left to
    // copy.
    b.Copy(b);
    EXPECT_EQ(b.GetSize(), 4);
}

TEST(CollArray, AddingAnElementOfTheSameArrayWhileItGrows)
{
    CStringArray a;
    a.Add(_T("first"));
    a.Add(CString(_T("second")));
    // Without spare capacity the next Add has to get a new buffer, while its argument still refers
    // to an element in the old one. The value must be taken before the old buffer goes away.
    a.FreeExtra();
    a.Add(a[0]);
    // The size goes from 3 to 11, with empty strings at indexes 3 to 9. The two copies inserted at
    // the front then make 13 and shift everything by two, so the old index 10 is found at 12.
    a.SetAtGrow(10, a[1]);
    a.InsertAt(0, a[2], 2);
    ASSERT_EQ(a.GetSize(), 13);
    EXPECT_EQ(a[0], _T("first"));
    EXPECT_EQ(a[1], _T("first"));
    EXPECT_EQ(a[4], _T("first"));
    EXPECT_TRUE(a[5].IsEmpty());
    EXPECT_EQ(a[12], _T("second"));
}

// ---------------------------------------------------------------------------------------------
// Lists

TEST(CollList, IteratesForwardsAndBackwards)
{
    CStringList list;
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
    EXPECT_EQ(list.GetTailPosition(), nullptr);
    list.AddTail(_T("b"));
    list.AddTail(CString(_T("c")));
    list.AddHead(_T("a"));
    EXPECT_EQ(Forward(list), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(Backward(list), (std::vector<std::string>{"c", "b", "a"}));
    EXPECT_EQ(list.GetHead(), _T("a"));
    EXPECT_EQ(list.GetTail(), _T("c"));
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetSize(), 3);

    POSITION pos = list.GetHeadPosition();
    // GetNext answers a reference to the head and has already moved pos to the second element when
    // the assignment is done. SetAt on the next line therefore replaces "b" and not the head.
    list.GetNext(pos) = _T("A");
    list.SetAt(pos, _T("B"));
    EXPECT_EQ(list.GetAt(pos), _T("B"));
    EXPECT_EQ(Forward(list), (std::vector<std::string>{"A", "B", "c"}));
}

TEST(CollList, InsertsAndRemovesAtEveryPlace)
{
    CStringList list;
    POSITION b = list.AddTail(_T("b"));
    list.InsertBefore(b, _T("a"));
    POSITION d = list.InsertAfter(b, _T("d"));
    list.InsertBefore(d, _T("c"));
    // A null position means the end of the list on the side of the insertion. InsertBefore puts
    // the element in front of the head, and InsertAfter puts it behind the tail.
    list.InsertBefore(nullptr, _T("head"));
    list.InsertAfter(nullptr, _T("tail"));
    list.InsertAfter(list.GetTailPosition(), _T("end"));
    list.InsertBefore(list.GetHeadPosition(), _T("start"));
    EXPECT_EQ(Forward(list), (std::vector<std::string>{"start", "head", "a", "b", "c", "d", "tail", "end"}));
    EXPECT_EQ(Backward(list), (std::vector<std::string>{"end", "tail", "d", "c", "b", "a", "head", "start"}));

    // Remove every second element while iterating.
    bool bRemove = true;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr; bRemove = !bRemove) {
        // The position is saved and pos is moved on before the node goes away, because a removed
        // node can no longer lead to its successor. Starting with true removes "start", "a", "c"
        // and "tail", so both ends and inner nodes are covered.
        POSITION cur = pos;
        list.GetNext(pos);
        if (bRemove)
            list.RemoveAt(cur);
    }
    EXPECT_EQ(Forward(list), (std::vector<std::string>{"head", "b", "d", "end"}));
    EXPECT_EQ(Backward(list), (std::vector<std::string>{"end", "d", "b", "head"}));

    EXPECT_EQ(list.RemoveHead(), _T("head"));
    EXPECT_EQ(list.RemoveTail(), _T("end"));
    // Two elements, "b" and "d", are left here. The first call removes the tail, and the second
    // removes a node that is head and tail at once, so both ends must become null.
    list.RemoveAt(list.GetTailPosition());
    list.RemoveAt(list.GetHeadPosition());
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
    EXPECT_EQ(list.GetTailPosition(), nullptr);
    // Adding to a list that was emptied by removals shows that no stale head or tail is linked to
    // the new node.
    list.AddTail(_T("again"));
    EXPECT_EQ(Backward(list), (std::vector<std::string>{"again"}));
}

TEST(CollList, EmptyListsAndNullPositionsThrow)
{
    // GetNext and GetPrev change the position they are given, so those rows need a named variable
    // and cannot pass nullptr directly.
    const std::pair<const char*, std::function<void(CStringList&)>> cases[] = {
        {"GetHead", [](CStringList& l) { (void)l.GetHead(); }},
        {"GetTail", [](CStringList& l) { (void)l.GetTail(); }},
        {"RemoveHead", [](CStringList& l) { l.RemoveHead(); }},
        {"RemoveTail", [](CStringList& l) { l.RemoveTail(); }},
        {"GetAt", [](CStringList& l) { (void)l.GetAt(nullptr); }},
        {"SetAt", [](CStringList& l) { l.SetAt(nullptr, _T("x")); }},
        {"RemoveAt", [](CStringList& l) { l.RemoveAt(nullptr); }},
        {"GetNext", [](CStringList& l) { POSITION p = nullptr; l.GetNext(p); }},
        {"GetPrev", [](CStringList& l) { POSITION p = nullptr; l.GetPrev(p); }},
    };
    for (const auto& [name, op] : cases) {
        SCOPED_TRACE(name);
        CStringList list;
        EXPECT_THROW(op(list), CInvalidArgException);
        EXPECT_TRUE(list.IsEmpty());
    }
}

TEST(CollList, FindAndFindIndex)
{
    CStringList list;
    for (const char16_t* s : {u"x", u"y", u"x", u"z"})
        list.AddTail(s);
    POSITION first = list.Find(_T("x"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, list.GetHeadPosition());
    // The search begins behind the given position. Passing the first match therefore finds the
    // next one, at index 2, and passing that one finds nothing.
    POSITION second = list.Find(_T("x"), first);
    EXPECT_EQ(second, list.FindIndex(2));
    EXPECT_EQ(list.Find(_T("x"), second), nullptr);
    EXPECT_EQ(list.Find(_T("X")), nullptr);
    EXPECT_EQ(list.FindIndex(0), list.GetHeadPosition());
    EXPECT_EQ(list.FindIndex(3), list.GetTailPosition());
    EXPECT_EQ(list.FindIndex(4), nullptr);
    EXPECT_EQ(list.FindIndex(-1), nullptr);

    CObList objs;
    // Both items have equal content, so finding the right one shows that pointers are compared and
    // not what they point to. The items live on the stack, which works because the list does not
    // delete them.
    CCollItem a, b;
    objs.AddTail(&a);
    POSITION pb = objs.AddTail(&b);
    EXPECT_EQ(objs.Find(&b), pb);
    EXPECT_EQ(objs.Find(&a, pb), nullptr);
}

TEST(CollList, AddsWholeListsIncludingItself)
{
    CStringList a, b;
    a.AddTail(_T("1"));
    a.AddTail(_T("2"));
    b.AddTail(_T("8"));
    b.AddTail(_T("9"));
    // The elements of b go in front as a block and keep their order, giving 8, 9 and not 9, 8.
    a.AddHead(&b);
    EXPECT_EQ(Forward(a), (std::vector<std::string>{"8", "9", "1", "2"}));
    a.AddTail(&b);
    EXPECT_EQ(Forward(a), (std::vector<std::string>{"8", "9", "1", "2", "8", "9"}));
    // Adding a list to itself must stop at the element that was last when the call began.
    // Otherwise each step would add another element to visit.
    b.AddTail(&b);
    EXPECT_EQ(Forward(b), (std::vector<std::string>{"8", "9", "8", "9"}));
    b.AddHead(&b);
    EXPECT_EQ(b.GetCount(), 8);
    EXPECT_EQ(Backward(b), (std::vector<std::string>{"9", "8", "9", "8", "9", "8", "9", "8"}));
}

// ---------------------------------------------------------------------------------------------
// Maps

TEST(CollMap, IteratesInInsertionOrderAfterChangesAndRemovals)
{
    CMapStringToString map;
    map.SetAt(_T("one"), _T("1"));
    map.SetAt(_T("two"), _T("2"));
    // Writing through operator[] creates the entry first and then assigns the value, so it takes
    // its place in the order just as SetAt does.
    map[_T("three")] = _T("3");
    map.SetAt(_T("four"), _T("4"));
    map.SetAt(_T("two"), _T("II"));  // keeps its place
    EXPECT_EQ(Keys(map), (std::vector<std::string>{"one=1", "two=II", "three=3", "four=4"}));

    // These removals hit the first entry and an inner one, and the rest must keep their order. The
    // second attempt on "three" answers false and does not throw.
    EXPECT_TRUE(map.RemoveKey(_T("one")));
    EXPECT_TRUE(map.RemoveKey(_T("three")));
    EXPECT_FALSE(map.RemoveKey(_T("three")));
    map.SetAt(_T("one"), _T("again"));  // back at the end
    EXPECT_EQ(Keys(map), (std::vector<std::string>{"two=II", "four=4", "one=again"}));
    EXPECT_EQ(map.GetCount(), 3);

    // Removing the entry just answered keeps the iteration going.
    std::vector<std::string> seen;
    CString key, value;
    for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
        // pos has moved to the following entry by the time the call returns, and key holds a copy,
        // so the removal below touches neither.
        map.GetNextAssoc(pos, key, value);
        seen.push_back(key.ToUtf8());
        EXPECT_TRUE(map.RemoveKey(key));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"two", "four", "one"}));
    EXPECT_TRUE(map.IsEmpty());
    EXPECT_EQ(map.GetStartPosition(), nullptr);
    POSITION none = nullptr;
    EXPECT_THROW(map.GetNextAssoc(none, key, value), CInvalidArgException);
}

TEST(CollMap, StringKeysAreCaseSensitive)
{
    CMapStringToOb map;
    CCollItem upper, lower;
    map.SetAt(_T("Key"), &upper);
    map[_T("key")] = &lower;
    CObject* p = nullptr;
    ASSERT_TRUE(map.Lookup(_T("Key"), p));
    EXPECT_EQ(p, &upper);
    ASSERT_TRUE(map.Lookup(CString(_T("key")), p));
    EXPECT_EQ(p, &lower);
    EXPECT_FALSE(map.Lookup(_T("KEY"), p));
    EXPECT_EQ(map[_T("absent")], nullptr);  // operator[] adds a null value
    EXPECT_EQ(map.GetCount(), 3);
}

TEST(CollMap, ManyEntriesGrowTheTableAndStayFound)
{
    // 17 is the default table size. The 5000 entries must make the table grow, and each one has to
    // be found again afterwards.
    CMap<int, int, int, int> map;
    EXPECT_EQ(map.GetHashTableSize(), 17u);
    for (int i = 0; i < 5000; i++)
        map[i * 7] = i;
    EXPECT_GT(map.GetHashTableSize(), 17u);
    for (int i = 0; i < 5000; i++) {
        int v = -1;
        ASSERT_TRUE(map.Lookup(i * 7, v));
        ASSERT_EQ(v, i);
    }
    int v;
    // All keys are multiples of 7, so 1 cannot be among them, whatever slot it hashes to.
    EXPECT_FALSE(map.Lookup(1, v));
    int expected = 0;
    int key = 0;
    // Values were added as 0, 1, 2 and so on, so counting along checks that growing the table did
    // not disturb the insertion order.
    for (POSITION pos = map.GetStartPosition(); pos != nullptr; expected++) {
        map.GetNextAssoc(pos, key, v);
        ASSERT_EQ(v, expected);
    }
    EXPECT_EQ(expected, 5000);

    map.InitHashTable(101);  // rehashes what is there
    EXPECT_EQ(map.GetHashTableSize(), 101u);
    // 34993 was the last key added, and it must be found under the new table size as well.
    ASSERT_TRUE(map.Lookup(7 * 4999, v));
    EXPECT_EQ(v, 4999);
    EXPECT_THROW(map.InitHashTable(0), CInvalidArgException);
}

TEST(CollMap, PointerAndWordKeyedMaps)
{
    int a = 0, b = 0;
    CMapPtrToPtr ptrs;
    ptrs.SetAt(&a, &b);
    ptrs.SetAt(&b, nullptr);
    void* p = nullptr;
    EXPECT_TRUE(ptrs.Lookup(&a, p));
    EXPECT_EQ(p, &b);
    // The result tells whether the key exists and p only carries the value. A stored null
    // therefore answers true, while the absent null key below answers false.
    EXPECT_TRUE(ptrs.Lookup(&b, p));
    EXPECT_EQ(p, nullptr);
    EXPECT_FALSE(ptrs.Lookup(nullptr, p));

    CMapStringToPtr names;
    // FALSE puts off the allocation of the table until the first entry is added. The new size is
    // reported at once all the same.
    names.InitHashTable(7, FALSE);
    EXPECT_EQ(names.GetHashTableSize(), 7u);
    names[_T("a")] = &a;
    EXPECT_TRUE(names.Lookup(_T("a"), p));
    EXPECT_EQ(p, &a);

    CMapWordToOb words;
    CCollItem item;
    // 0xFFFF and 0 are the ends of the WORD range, so neither can serve the map as a mark for an
    // empty slot.
    words.SetAt(0xFFFF, &item);
    words.SetAt(0, nullptr);
    CObject* ob = nullptr;
    EXPECT_TRUE(words.Lookup(0xFFFF, ob));
    EXPECT_EQ(ob, &item);
    words.RemoveAll();
    EXPECT_TRUE(words.IsEmpty());
    EXPECT_FALSE(words.Lookup(0xFFFF, ob));

    // Keys are kept as CString but passed in as plain text pointers. Lookups have to compare the
    // text, since equal strings may lie at different addresses.
    CMap<CString, LPCTSTR, int, int> byText;
    byText[_T("x")] = 1;
    byText.SetAt(CString(_T("y")), 2);
    int n = 0;
    EXPECT_TRUE(byText.Lookup(_T("y"), n));
    EXPECT_EQ(n, 2);
}

// ---------------------------------------------------------------------------------------------
// Typed pointer collections

TEST(CollTyped, TypedAccessOverObjectAndPointerCollections)
{
    CCollItem a(1, _T("a")), b(2, _T("b"));
    CTypedPtrArray<CObArray, CCollItem*> items;
    // The array goes from a to b, a and then, after the assignment to index 1, to b, b.
    // SetAtGrow(3) adds a null at index 2 and a at index 3.
    items.Add(&a);
    items.InsertAt(0, &b);
    EXPECT_EQ(items.GetAt(0)->m_n, 2);
    items[1] = &b;
    EXPECT_EQ(items[1], &b);
    items.SetAtGrow(3, &a);
    EXPECT_EQ(items[2], nullptr);
    EXPECT_EQ(items.GetAt(3)->m_s, _T("a"));
    CTypedPtrArray<CObArray, CCollItem*> more;
    more.Append(items);
    // Appending gives four elements and inserting the same array again gives four more, hence 8.
    more.InsertAt(1, &items);
    EXPECT_EQ(more.GetSize(), 8);

    int x = 1, y = 2;
    CTypedPtrList<CPtrList, int*> list;
    list.AddTail(&x);
    list.AddHead(&y);
    int sum = 0;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
        sum = sum * 10 + *list.GetNext(pos);
    EXPECT_EQ(sum, 21);
    EXPECT_EQ(*list.GetTail(), 1);
    EXPECT_EQ(list.RemoveHead(), &y);

    CTypedPtrList<CObList, CCollItem*> objs;
    objs.AddTail(&a);
    objs.InsertBefore(objs.GetHeadPosition(), &b);
    // The const reference selects the const overloads, which must answer typed pointers as well.
    const auto& cobjs = objs;
    POSITION pos = cobjs.GetTailPosition();
    EXPECT_EQ(cobjs.GetPrev(pos)->m_n, 1);
    EXPECT_EQ(cobjs.GetAt(pos)->m_n, 2);
    EXPECT_EQ(objs.RemoveTail()->m_n, 1);
}

// ---------------------------------------------------------------------------------------------
// Serialize

TEST(CollSerialize, ObjectArrayKeepsSharedAndRepeatedObjects)
{
    // The originals are allocated on the heap because DeleteObjects frees them at the end together
    // with the loaded ones.
    auto* a = new CCollItem(1, _T("one"));
    auto* b = new CCollItem(2, _T("two"));
    CObArray src;
    src.Add(a);
    src.Add(b);
    src.Add(a);
    src.Add(nullptr);
    src.Add(b);

    CObArray dst;
    dst.Add(nullptr);  // loading replaces the content
    RoundTrip(src, dst);
    ASSERT_EQ(dst.GetSize(), 5);
    auto* a2 = dynamic_cast<CCollItem*>(dst[0]);
    auto* b2 = dynamic_cast<CCollItem*>(dst[1]);
    ASSERT_NE(a2, nullptr);
    ASSERT_NE(b2, nullptr);
    EXPECT_NE(a2, a);
    EXPECT_NE(a2, b2);
    EXPECT_EQ(a2->m_n, 1);
    EXPECT_EQ(a2->m_s, _T("one"));
    EXPECT_EQ(b2->m_s, _T("two"));
    // The archive stores a repeated object once and refers back to it later. Loading must give the
    // same pointer again and not a second copy, or the cleanup below would miss one.
    EXPECT_EQ(dst[2], a2);
    EXPECT_EQ(dst[3], nullptr);
    EXPECT_EQ(dst[4], b2);
    DeleteObjects({a, b, a2, b2});
}

TEST(CollSerialize, ObjectsSharedBetweenCollectionsInOneArchive)
{
    auto* a = new CCollItem(1, _T("a"));
    auto* b = new CCollItem(2, _T("b"));
    CObList list;
    list.AddTail(a);
    list.AddTail(b);
    CMapStringToOb byName;
    byName.SetAt(_T("b"), b);
    byName.SetAt(_T("a"), a);
    byName.SetAt(_T("none"), nullptr);
    CMapWordToOb byId;
    byId.SetAt(2, b);
    byId.SetAt(0xFFFF, a);
    CArray<CObject*, CObject*> tmpl;
    tmpl.Add(a);

    // The object table belongs to the archive, so sharing across the four collections works only
    // because they are all stored in one call. The loading callback has to read them in this same
    // order.
    const Bytes bytes = StoreColl([&](CArchive& ar) {
        list.Serialize(ar);
        byName.Serialize(ar);
        byId.Serialize(ar);
        tmpl.Serialize(ar);
    });
    CObList list2;
    CMapStringToOb byName2;
    CMapWordToOb byId2;
    CArray<CObject*, CObject*> tmpl2;
    LoadColl(bytes, [&](CArchive& ar) {
        list2.Serialize(ar);
        byName2.Serialize(ar);
        byId2.Serialize(ar);
        tmpl2.Serialize(ar);
    });
    ASSERT_EQ(list2.GetCount(), 2);
    CObject* a2 = list2.GetHead();
    CObject* b2 = list2.GetTail();
    EXPECT_EQ(static_cast<CCollItem*>(b2)->m_n, 2);
    CObject* p = nullptr;
    EXPECT_TRUE(byName2.Lookup(_T("a"), p));
    EXPECT_EQ(p, a2);
    EXPECT_TRUE(byName2.Lookup(_T("b"), p));
    EXPECT_EQ(p, b2);
    EXPECT_TRUE(byName2.Lookup(_T("none"), p));
    EXPECT_EQ(p, nullptr);
    // The order differs from that of the list on purpose, which shows that the map keeps its own
    // insertion order through the archive.
    EXPECT_EQ(MapKeys(byName2), (std::vector<std::string>{"b", "a", "none"}));
    EXPECT_TRUE(byId2.Lookup(0xFFFF, p));
    EXPECT_EQ(p, a2);
    EXPECT_TRUE(byId2.Lookup(2, p));
    EXPECT_EQ(p, b2);
    ASSERT_EQ(tmpl2.GetSize(), 1);
    EXPECT_EQ(tmpl2[0], a2);
    DeleteObjects({a, b, a2, b2});
}

TEST(CollSerialize, StringCollections)
{
    // Covers an empty string, plain text, characters outside ASCII and a length of 300, which does
    // not fit in one byte.
    const CString texts[] = {CString(), CString(_T("plain")), CString(u"\u00e4\u20ac\u4e2d"), CString(u'x', 300)};
    CStringArray arr, arr2;
    CStringList list, list2;
    CMapStringToString map, map2;
    for (int i = 0; i < 4; i++) {
        arr.Add(texts[i]);
        list.AddTail(texts[i]);
        // Pairing index i with 3 - i uses each text once as key and once as value, so the empty
        // string also has to work as a key.
        map.SetAt(texts[i], texts[3 - i]);
    }
    RoundTrip(arr, arr2);
    RoundTrip(list, list2);
    RoundTrip(map, map2);
    ASSERT_EQ(arr2.GetSize(), 4);
    ASSERT_EQ(list2.GetCount(), 4);
    ASSERT_EQ(map2.GetCount(), 4);
    POSITION pos = list2.GetHeadPosition();
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(arr2[i], texts[i]);
        EXPECT_EQ(list2.GetNext(pos), texts[i]);
        CString value;
        EXPECT_TRUE(map2.Lookup(texts[i], value));
        EXPECT_EQ(value, texts[3 - i]);
    }
    EXPECT_EQ(Keys(map2), Keys(map));
}

TEST(CollSerialize, ListsAndMapsAddToWhatTheyHold)
{
    CStringList list, list2;
    list.AddTail(_T("new"));
    list2.AddTail(_T("old"));
    // Lists and maps are not cleared by loading, unlike the arrays in the other tests. The loaded
    // element goes behind the one already there.
    RoundTrip(list, list2);
    EXPECT_EQ(Forward(list2), (std::vector<std::string>{"old", "new"}));

    CMapStringToString map, map2;
    map.SetAt(_T("k"), _T("new"));
    map2.SetAt(_T("k"), _T("old"));
    map2.SetAt(_T("j"), _T("kept"));
    // A loaded key that already exists gets the new value but keeps its place, so "k" stays in
    // front of "j".
    RoundTrip(map, map2);
    EXPECT_EQ(Keys(map2), (std::vector<std::string>{"k=new", "j=kept"}));
}

TEST(CollSerialize, ScalarArrays)
{
    CByteArray bytes, bytes2;
    CWordArray words, words2;
    CDWordArray dwords, dwords2;
    CUIntArray uints, uints2;
    // The casts cut each value to the element type, so 0x12345678 becomes 0x78 as a BYTE and
    // 0x5678 as a WORD. The arrays are compared after that cut.
    for (std::uint64_t v : {0ull, 1ull, 0x7Full, 0xFFFFFFFFull, 0x12345678ull}) {
        bytes.Add(static_cast<BYTE>(v));
        words.Add(static_cast<WORD>(v));
        dwords.Add(static_cast<DWORD>(v));
        uints.Add(static_cast<UINT>(v));
    }
    RoundTrip(bytes, bytes2);
    RoundTrip(words, words2);
    RoundTrip(dwords, dwords2);
    RoundTrip(uints, uints2);
    EXPECT_EQ(Values(bytes2), Values(bytes));
    EXPECT_EQ(Values(words2), Values(words));
    EXPECT_EQ(Values(dwords2), Values(dwords));
    EXPECT_EQ(Values(uints2), Values(uints));

    const Bytes raw = StoreColl([&](CArchive& ar) { uints.Serialize(ar); });
    EXPECT_EQ(raw.size(), 2u + 5 * 4);  // UINTs as DWORDs

    CDWordArray empty, empty2;
    // The 9 must disappear, because loading a count of zero still replaces the content of an
    // array.
    empty2.Add(9);
    RoundTrip(empty, empty2);
    EXPECT_TRUE(empty2.IsEmpty());
}

namespace {
// A plain struct without a Serialize method, whose elements travel as raw memory. Comparison goes
// member by member, so padding bytes between the two fields do not matter.
struct CollPod {
    int n;
    double d;
    bool operator==(const CollPod&) const = default;
};
}  // namespace

TEST(CollSerialize, Templates)
{
    CArray<int, int> ints, ints2;
    for (int v : {0, -1, 0x7FFFFFFF, 42})
        ints.Add(v);
    RoundTrip(ints, ints2);
    EXPECT_EQ(Values(ints2), Values(ints));

    CArray<CollPod> pods, pods2;
    pods.Add(CollPod{1, 0.5});
    pods.Add(CollPod{-2, 1e300});
    RoundTrip(pods, pods2);
    ASSERT_EQ(pods2.GetSize(), 2);
    EXPECT_EQ(pods2[1], (CollPod{-2, 1e300}));

    CArray<CString, const CString&> strs, strs2;
    strs.Add(_T("a"));
    strs.Add(CString());
    RoundTrip(strs, strs2);
    ASSERT_EQ(strs2.GetSize(), 2);
    EXPECT_EQ(strs2[0], _T("a"));

    CList<double, double> doubles, doubles2;
    doubles.AddTail(1.5);
    doubles.AddTail(-0.25);
    RoundTrip(doubles, doubles2);
    ASSERT_EQ(doubles2.GetCount(), 2);
    EXPECT_EQ(doubles2.GetHead(), 1.5);
    EXPECT_EQ(doubles2.GetTail(), -0.25);

    CList<CString> names, names2;
    names.AddTail(_T("x"));
    names.AddTail(_T("y"));
    RoundTrip(names, names2);
    EXPECT_EQ(names2.GetTail(), _T("y"));

    CMap<CString, LPCTSTR, int, int> counts, counts2;
    counts[_T("b")] = 2;
    counts[_T("a")] = 1;
    RoundTrip(counts, counts2);
    int n = 0;
    EXPECT_TRUE(counts2.Lookup(_T("a"), n));
    EXPECT_EQ(n, 1);
    POSITION pos = counts2.GetStartPosition();
    CString key;
    counts2.GetNextAssoc(pos, key, n);
    // "b" was added before "a", so it must come first again after loading. A sorted map would
    // answer "a".
    EXPECT_EQ(key, _T("b"));

    CMap<WORD, WORD, CString, const CString&> labels, labels2;
    labels.SetAt(3, _T("three"));
    labels.SetAt(0, CString());
    RoundTrip(labels, labels2);
    CString label;
    EXPECT_TRUE(labels2.Lookup(3, label));
    EXPECT_EQ(label, _T("three"));
    EXPECT_TRUE(labels2.Lookup(0, label));
    EXPECT_TRUE(label.IsEmpty());

    // The pair layout: count, key, value.
    const Bytes raw = StoreColl([&](CArchive& ar) {
        CMap<WORD, WORD, DWORD, DWORD> m;
        // Every byte differs within the key and the value, so a swapped byte order would show.
        // 0x0102 is written as 02 01 and 0x03040506 as 06 05 04 03.
        m.SetAt(0x0102, 0x03040506);
        m.Serialize(ar);
    });
    EXPECT_EQ(raw, (Bytes{0x01, 0x00, 0x02, 0x01, 0x06, 0x05, 0x04, 0x03}));
}

TEST(CollSerialize, CollectionsAreSerializableObjects)
{
    CStringList list;
    list.AddTail(_T("x"));
    CObArray arr;
    auto* item = new CCollItem(5, _T("five"));
    arr.Add(item);
    const Bytes bytes = StoreColl([&](CArchive& ar) {
        // Storing through a pointer writes the class along with the content, so the reader can
        // create the collection itself. Calling Serialize directly writes only the content.
        ar << &list;
        ar << &arr;
    });
    LoadColl(bytes, [&](CArchive& ar) {
        CObject* p = ar.ReadObject(RUNTIME_CLASS(CStringList));
        std::unique_ptr<CStringList> list2(dynamic_cast<CStringList*>(p));
        ASSERT_NE(list2, nullptr);
        EXPECT_EQ(Forward(*list2), (std::vector<std::string>{"x"}));
        CObArray* arr2 = nullptr;
        // This creates a new array, and its item is created on the way. Both belong to the caller,
        // and the item has to go first because it is reached through the array.
        ar >> arr2;
        ASSERT_NE(arr2, nullptr);
        ASSERT_EQ(arr2->GetSize(), 1);
        EXPECT_EQ(static_cast<CCollItem*>(arr2->GetAt(0))->m_n, 5);
        delete arr2->GetAt(0);
        delete arr2;
    });
    delete item;

    EXPECT_TRUE(arr.IsSerializable());
    EXPECT_STREQ(arr.GetRuntimeClass()->m_lpszClassName, "CObArray");
    EXPECT_TRUE(arr.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_NE(CRuntimeClass::FromName("CMapStringToOb"), nullptr);
    EXPECT_NE(CRuntimeClass::FromName("CUIntArray"), nullptr);
}

TEST(CollSerialize, PointerCollectionsCannotBeSerialized)
{
    CPtrArray arr;
    CPtrList list;
    CMapStringToPtr names;
    CMapPtrToPtr ptrs;
    CObject* all[] = {&arr, &list, &names, &ptrs};
    for (CObject* p : all) {
        SCOPED_TRACE(p->GetRuntimeClass()->m_lpszClassName);
        EXPECT_FALSE(p->IsSerializable());
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        EXPECT_THROW(p->Serialize(ar), CNotSupportedException);
        // Abort ends the archive without flushing, so nothing more is written after the failed
        // store.
        ar.Abort();
    }
    // Templates of plain pointers neither.
    CArray<int*, int*> raw;
    int x = 0;
    raw.Add(&x);
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    EXPECT_THROW(raw.Serialize(ar), CNotSupportedException);
    ar.Abort();
}

TEST(CollSerialize, TypedCollectionsRefuseObjectsOfAnotherClass)
{
    auto* item = new CCollItem(1, _T("i"));
    auto* other = new CCollOther;
    CObArray any;
    any.Add(other);
    CObArray mixed;
    mixed.Add(item);
    mixed.Add(other);
    CObList mixedList;
    mixedList.AddTail(other);
    mixedList.AddTail(item);
    // Each object is written in full only where it first appears, which is in the array any for
    // other. Later collections hold references to it, so the reader must load them in this order.
    const Bytes bytes = StoreColl([&](CArchive& ar) {
        any.Serialize(ar);
        mixed.Serialize(ar);   // read back as an array of CCollItem
        mixed.Serialize(ar);   // read back as an array of CObject: fine
        mixedList.Serialize(ar);
    });

    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    CObArray any2;
    any2.Serialize(ar);
    ASSERT_EQ(any2.GetSize(), 1);
    CTypedPtrArray<CObArray, CCollItem*> typed;
    // A try block is used because the cause of the exception is checked too, which EXPECT_THROW
    // cannot do.
    try {
        typed.Serialize(ar);
        FAIL() << "no exception";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badClass);
    }
    ASSERT_EQ(typed.GetSize(), 2);
    CCollItem* item2 = typed[0];
    EXPECT_EQ(item2->m_s, _T("i"));
    EXPECT_EQ(typed[1], nullptr);  // the other object stays with any2

    CTypedPtrArray<CObArray, CObject*> loose;
    // Loading goes on with the same archive after the exception. It works only because the refused
    // array was read to its end, and because objects already read remain known to the archive.
    loose.Serialize(ar);
    ASSERT_EQ(loose.GetSize(), 2);
    EXPECT_EQ(loose[0], item2);
    EXPECT_EQ(loose[1], any2[0]);

    CTypedPtrList<CObList, CCollItem*> typedList;
    // The refused object comes first in this list, yet the item behind it is loaded as well. The
    // bad element becomes null and the exception comes after the remaining elements have been
    // read.
    EXPECT_THROW(typedList.Serialize(ar), CArchiveException);
    ASSERT_EQ(typedList.GetCount(), 2);
    EXPECT_EQ(typedList.GetHead(), nullptr);
    EXPECT_EQ(typedList.GetTail(), item2);
    // Four distinct objects exist now, two originals and two loaded ones. The typed and loose
    // collections only hold further pointers to the loaded pair.
    DeleteObjects({item, other, item2, any2[0]});
}

// ---------------------------------------------------------------------------------------------
// Archive forms

TEST(CollArchiveForm, PinnedBytes)
{
    CStringArray strs;
    strs.Add(_T("ab"));
    strs.Add(_T("c"));
    // Each string has three leading bytes, a length in characters and then two bytes per
    // character, low byte first. "ab" has length 2 and so takes 4 bytes of text.
    EXPECT_EQ(StoreColl([&](CArchive& ar) { strs.Serialize(ar); }),
              (Bytes{0x02, 0x00,                                            // count
                     0xFF, 0xFE, 0xFF, 0x02, 0x61, 0x00, 0x62, 0x00,        // "ab"
                     0xFF, 0xFE, 0xFF, 0x01, 0x63, 0x00}));                 // "c"

    CDWordArray dwords;
    dwords.Add(1);
    dwords.Add(0x12345678);
    EXPECT_EQ(StoreColl([&](CArchive& ar) { dwords.Serialize(ar); }),
              (Bytes{0x02, 0x00, 0x01, 0x00, 0x00, 0x00, 0x78, 0x56, 0x34, 0x12}));

    CObArray none;
    none.Add(nullptr);
    // The count of 1 is followed by two zero bytes, which stand for the null object.
    EXPECT_EQ(StoreColl([&](CArchive& ar) { none.Serialize(ar); }), (Bytes{0x01, 0x00, 0x00, 0x00}));
}

TEST(CollArchiveForm, BigCountForm)
{
    CByteArray src;
    // 70000 is above 65535 and cannot be written as a WORD count.
    src.SetSize(70000);
    // The low byte of i * 31 + 7 differs between neighbours and repeats only after 256 steps, so a
    // block that is shifted by a few bytes would be noticed.
    for (INT_PTR i = 0; i < src.GetSize(); i++)
        src[i] = static_cast<BYTE>(i * 31 + 7);
    const Bytes bytes = StoreColl([&](CArchive& ar) { src.Serialize(ar); });
    ASSERT_EQ(bytes.size(), 6u + 70000);
    // The count starts with FF FF and goes on as a DWORD. 70000 is 0x00011170, which gives 70 11
    // 01 00 and a header of 6 bytes.
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 6), (Bytes{0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}));
    EXPECT_EQ(0, std::memcmp(bytes.data() + 6, src.GetData(), 70000));

    CByteArray dst;
    LoadColl(bytes, [&](CArchive& ar) { dst.Serialize(ar); });
    ASSERT_EQ(dst.GetSize(), 70000);
    EXPECT_EQ(0, std::memcmp(dst.GetData(), src.GetData(), 70000));
}

// ---------------------------------------------------------------------------------------------
// Bad input

namespace {
using Loader = std::function<void(CArchive&, INT_PTR&)>;

// Loads into a fresh collection and tells how many elements it holds when loading fails.
template <class C>
Loader LoaderOf()
{
    // The size has to be read inside the handler, since c is destroyed as soon as the exception
    // leaves. Rethrowing keeps the original exception for the caller, and nHeld is not touched
    // when loading succeeds.
    return [](CArchive& ar, INT_PTR& nHeld) {
        C c;
        try {
            c.Serialize(ar);
        } catch (...) {
            nHeld = c.GetSize();
            throw;
        }
    };
}

const std::vector<std::pair<const char*, Loader>>& AllLoaders()
{
    // Built on the first call and kept, so the returned reference stays valid for the rest of the
    // run.
    static const std::vector<std::pair<const char*, Loader>> loaders = {
        {"CObArray", LoaderOf<CObArray>()},
        {"CStringArray", LoaderOf<CStringArray>()},
        {"CByteArray", LoaderOf<CByteArray>()},
        {"CWordArray", LoaderOf<CWordArray>()},
        {"CDWordArray", LoaderOf<CDWordArray>()},
        {"CUIntArray", LoaderOf<CUIntArray>()},
        {"CObList", LoaderOf<CObList>()},
        {"CStringList", LoaderOf<CStringList>()},
        {"CMapStringToOb", LoaderOf<CMapStringToOb>()},
        {"CMapStringToString", LoaderOf<CMapStringToString>()},
        {"CMapWordToOb", LoaderOf<CMapWordToOb>()},
        {"CArray<int>", LoaderOf<CArray<int, int>>()},
        {"CArray<CString>", LoaderOf<CArray<CString>>()},
        {"CList<double>", LoaderOf<CList<double, double>>()},
        {"CMap<WORD,CString>", LoaderOf<CMap<WORD, WORD, CString, const CString&>>()},
        {"CTypedPtrArray", LoaderOf<CTypedPtrArray<CObArray, CCollItem*>>()},
    };
    return loaders;
}
}  // namespace

TEST(CollBadInput, GarbledCountsThrowBeforeAllocating)
{
    // Low bytes come first, so 00 10 is a count of 0x1000 = 4096. Reserving memory on the word of
    // the first count alone would ask for room for 2147483647 elements.
    const Bytes garbled[] = {
        {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F},  // 0x7FFFFFFF elements, nothing after
        {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F},  // 64-bit count
        {0x00, 0x10, 0x01},  // 4096 elements, one byte after
    };
    for (const Bytes& bytes : garbled) {
        for (const auto& [name, load] : AllLoaders()) {
            SCOPED_TRACE(name);
            CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
            CArchive ar(&file, CArchive::load);
            // The start value of -1 cannot be a size, so a 0 afterwards shows that the handler ran
            // and that the collection was still empty.
            INT_PTR nHeld = -1;
            EXPECT_THROW(load(ar, nHeld), CArchiveException);
            EXPECT_EQ(nHeld, 0);
        }
    }
}

TEST(CollBadInput, TruncatedElementsThrow)
{
    // Each row has a believable start and then breaks off inside an element. The first claims
    // three DWORDs, which needs 2 + 12 = 14 bytes, but has 12, so the third value is cut in half.
    // The string list names 5 characters and brings one, and the map has its key "a" but only one
    // byte of the value.
    const std::pair<Bytes, std::function<void(CArchive&)>> cases[] = {
        {{0x03, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x03, 0x00},
         [](CArchive& ar) { CDWordArray c; c.Serialize(ar); }},
        {{0x02, 0x00, 0xFF, 0xFE, 0xFF, 0x01, 0x61, 0x00, 0xFF, 0xFE},
         [](CArchive& ar) { CStringArray c; c.Serialize(ar); }},
        {{0x02, 0x00, 0xFF, 0xFE, 0xFF, 0x05, 0x61, 0x00},
         [](CArchive& ar) { CStringList c; c.Serialize(ar); }},
        {{0x01, 0x00, 0xFF, 0xFE, 0xFF, 0x01, 0x61, 0x00, 0x00},
         [](CArchive& ar) { CMapStringToOb c; c.Serialize(ar); }},
        {{0x02, 0x00, 0x00, 0x00, 0x05},
         [](CArchive& ar) { CObList c; c.Serialize(ar); }},
        {{0x02, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02},
         [](CArchive& ar) { CArray<int, int> c; c.Serialize(ar); }},
    };
    for (const auto& [bytes, load] : cases) {
        CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive ar(&file, CArchive::load);
        EXPECT_THROW(load(ar), CArchiveException);
    }
}

TEST(CollBadInput, ObjectsReadBeforeAFailureStayWithTheCollection)
{
    CObArray src;
    auto* item = new CCollItem(3, _T("x"));
    src.Add(item);
    src.Add(item);
    Bytes bytes = StoreColl([&](CArchive& ar) { src.Serialize(ar); });
    delete item;
    // The count is stored as 02 00, low byte first, so changing the first byte is enough to make
    // it 3.
    bytes[0] = 3;   // claim a third element
    bytes.push_back(0x01);  // a stray byte instead of its reference

    CObArray dst;
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    EXPECT_THROW(dst.Serialize(ar), CArchiveException);
    // The third element was never read, so the size has to be 2 and not the claimed 3. The caller
    // can then go through the array and free what was loaded.
    ASSERT_EQ(dst.GetSize(), 2);
    EXPECT_EQ(dst[0], dst[1]);
    EXPECT_EQ(static_cast<CCollItem*>(dst[0])->m_n, 3);
    // Both elements are the same object, so one delete frees everything that loading created.
    delete dst[0];
}
