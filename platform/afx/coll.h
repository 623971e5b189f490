/*
 * Keeps elements in growable arrays, doubly linked lists and hash maps, and moves them to and from
 * a CArchive. Arrays are reached by checked index; lists and maps hand out node addresses as
 * POSITION values, which hold only while the node exists. The containers leave comparing, hashing
 * and archiving to free function templates, so a specialisation must be declared before a
 * container first uses it for that type. The named classes fix the element types and override
 * Serialize in coll.cpp. The typed wrappers add casts on top and check the objects after loading.
 */
#pragma once
// MFC's collections: arrays, lists and maps of CObject pointers, plain pointers, strings and
// scalars, the CArray/CList/CMap templates and the typed pointer wrappers, with POSITION
// iteration and the archive forms of Serialize.
//
// Ownership: collections of pointers never delete what they point to. Objects read by Serialize
// into a collection belong to whoever owns the collection, also when loading fails part way
// (the elements read so far stay in the collection).
//
// Bad indexes and null positions throw CInvalidArgException.
#include "archive.h"

#include <new>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace afx_detail {
// None of these helpers returns, so callers use them as a bare if body and go on as though the
// check had passed.
[[noreturn]] void ThrowBadIndex();
[[noreturn]] void ThrowBadPosition();
[[noreturn]] void ThrowEmpty();
[[noreturn]] void ThrowBadClass(CArchive& ar);
// Elements of a collection are read in steps of this many, so memory follows the bytes read.
constexpr INT_PTR nLoadChunk = 4096;
}  // namespace afx_detail

// ---------------------------------------------------------------------------------------------
// Element helpers of the templates. Specialise them for your own element types.

// Compares an element with a search value (lists' Find, maps' keys).
template <class TYPE, class ARG_TYPE>
inline BOOL CompareElements(const TYPE* pElement1, const ARG_TYPE* pElement2)
{
    // Uses operator== of the two types: pointers compare by address, CString by its text. The
    // types may differ, as with CString keys looked up by LPCTSTR. Keys that compare equal must
    // also hash equal, or a map will not find them.
    return *pElement1 == *pElement2;
}

// The hash of a map key. Integers and pointers hash by value, strings by their characters.
template <class ARG_KEY>
inline UINT HashKey(ARG_KEY key)
{
    using K = std::remove_cvref_t<ARG_KEY>;
    // Pointers hash by address here, so text given as a character pointer needs the
    // specialisations below.
    if constexpr (std::is_integral_v<K> || std::is_enum_v<K> || std::is_pointer_v<K>) {
        ULONGLONG v;
        if constexpr (std::is_pointer_v<K>)
            v = reinterpret_cast<ULONG_PTR>(key);
        else
            v = static_cast<ULONGLONG>(key);
        // The shifts and the multiplication spread the high bits into the low 32 that are kept, so
        // keys differing only in high bits, or aligned pointers, do not crowd into a few buckets.
        // Key 0 hashes to 0; key 1 gives 0xA3BCA2D4, which is bucket 11 of 17.
        v ^= v >> 29;
        v *= 0xBF58476D1CE4E5B9ull;
        v ^= v >> 32;
        return static_cast<UINT>(v);
    } else {
        // Other key types need a std::hash, or this line does not compile. Its result is cut to 32
        // bits.
        return static_cast<UINT>(std::hash<K>()(key));
    }
}

namespace afx_detail {
// Each step multiplies by 33 and adds the next character: "ab" gives 97, then 97 * 33 + 98 = 3299.
// Characters are made unsigned first, so one above 0x7F adds the same amount whether or not char
// is signed. A null pointer hashes to 0, as an empty string does.
template <class CH>
inline UINT HashChars(const CH* p)
{
    UINT nHash = 0;
    if (p)
        while (*p)
            nHash = (nHash << 5) + nHash + static_cast<UINT>(static_cast<std::make_unsigned_t<CH>>(*p++));
    return nHash;
}
}  // namespace afx_detail

// CMap calls HashKey<ARG_KEY>, so a specialisation applies only when the map's ARG_KEY is exactly
// the type named here. Without this one an LPCTSTR would take the pointer branch and hash by
// address.
template <>
inline UINT HashKey<LPCTSTR>(LPCTSTR key) { return afx_detail::HashChars(key); }
template <>
inline UINT HashKey<LPCSTR>(LPCSTR key) { return afx_detail::HashChars(key); }
// Gives the same hash as an LPCTSTR to the same text. Hashing stops at the first null character,
// so strings that differ only behind one share a hash and are told apart by CompareElements.
template <>
inline UINT HashKey<const CString&>(const CString& key) { return afx_detail::HashChars(key.GetString()); }
template <>
inline UINT HashKey<CString>(CString key) { return afx_detail::HashChars(key.GetString()); }

namespace afx_detail {
// The fewest archive bytes one element takes, to bound counts read from archives.
template <class TYPE>
constexpr ULONGLONG MinArchiveBytes()
{
    // The result must not exceed what SerializeElements really writes for the type, or
    // CheckRemaining would refuse good archives. A specialisation that packs an enum into fewer
    // than sizeof(TYPE) bytes would break that. Types without a known size, CString and structs
    // among them, count as 1, which is a loose but valid bound.
    if constexpr (std::is_same_v<TYPE, CObject*>)
        return 2;  // an object reference is at least a WORD tag
    else if constexpr (std::is_arithmetic_v<TYPE> || std::is_enum_v<TYPE>)
        return sizeof(TYPE);
    else
        return 1;
}
}  // namespace afx_detail

// Stores or loads nCount elements. The default writes the raw bytes of trivially copyable types
// and object references for CObject*; plain pointers and other types are not supported
// (CNotSupportedException) unless specialised.
template <class TYPE>
void SerializeElements(CArchive& ar, TYPE* pElements, INT_PTR nCount)
{
    // Empty arrays arrive here with a null pElements, which must not be touched.
    if (nCount <= 0)
        return;
    // The order of the branches matters: CObject* has to be picked out before the general pointer
    // branch, which throws, and bool before the raw-byte branch.
    if constexpr (std::is_same_v<TYPE, CObject*>) {
        for (INT_PTR i = 0; i < nCount; i++) {
            if (ar.IsStoring())
                ar.WriteObject(pElements[i]);
            else
                pElements[i] = ar.ReadObject(nullptr);
        }
    } else if constexpr (std::is_same_v<TYPE, bool>) {
        // A bool travels as one byte, 0 or 1. Loading goes through a BYTE because copying some
        // other byte value straight into a bool would make it invalid; here any non-zero byte
        // reads as true.
        for (INT_PTR i = 0; i < nCount; i++) {
            if (ar.IsStoring()) {
                ar << static_cast<BYTE>(pElements[i] ? 1 : 0);
            } else {
                BYTE b = 0;
                ar >> b;
                pElements[i] = b != 0;
            }
        }
    } else if constexpr (std::is_pointer_v<TYPE> || std::is_member_pointer_v<TYPE> ||
                         !std::is_trivially_copyable_v<TYPE>) {
        // Thrown at run time rather than refused at compile time: Serialize is virtual and so is
        // normally instantiated with its class, and a static_assert here would stop containers of
        // plain pointers from compiling at all.
        throw CNotSupportedException();
    } else {
        // Raw bytes, in steps that fit the archive's UINT sizes.
        constexpr INT_PTR nStep = 0x10000000 / static_cast<INT_PTR>(sizeof(TYPE)) + 1;
        // With 4-byte elements a step is 0x4000001 elements or 0x10000004 bytes, well inside a
        // UINT. The + 1 in nStep keeps the step above zero for very large element types, for which
        // the loop would otherwise never advance.
        for (INT_PTR i = 0; i < nCount; i += nStep) {
            const INT_PTR n = nCount - i < nStep ? nCount - i : nStep;
            const UINT nBytes = static_cast<UINT>(n * static_cast<INT_PTR>(sizeof(TYPE)));
            if (ar.IsStoring())
                ar.Write(pElements + i, nBytes);
            else
                ar.EnsureRead(pElements + i, nBytes);
        }
    }
}

// CString is not trivially copyable, so the general template would throw for it. This serves the
// CArray, CList and CMap templates; the named string classes have their own loops in coll.cpp.
template <>
inline void SerializeElements<CString>(CArchive& ar, CString* pElements, INT_PTR nCount)
{
    for (INT_PTR i = 0; i < nCount; i++) {
        if (ar.IsStoring())
            ar << pElements[i];
        else
            ar >> pElements[i];
    }
}

// ---------------------------------------------------------------------------------------------
// CArray

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject {
    // std::vector<bool> packs its elements into bits and can give neither a TYPE& nor a pointer to
    // them, which GetAt and GetData need.
    static_assert(!std::is_same_v<TYPE, bool>, "use BOOL elements");

public:
    using BASE_TYPE = TYPE;
    using BASE_ARG_TYPE = ARG_TYPE;

    CArray() = default;
    // Arrays are copied explicitly, with Copy or Append.
    CArray(const CArray&) = delete;
    CArray& operator=(const CArray&) = delete;

    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_data.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    BOOL IsEmpty() const { return m_data.empty(); }
    // Answers -1 for an empty array, so a loop up to and including the bound runs zero times.
    INT_PTR GetUpperBound() const { return GetSize() - 1; }
    // New elements are value-initialised (zero, nullptr, empty).
    void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1)
    {
        if (nNewSize < 0)
            afx_detail::ThrowBadIndex();
        if (nGrowBy >= 0)
            m_nGrowBy = nGrowBy;
        // Shrinking destroys the elements past nNewSize. Growing can move the storage, which ends
        // references and GetData pointers taken earlier.
        Resize(nNewSize);
    }
    void FreeExtra() { m_data.shrink_to_fit(); }
    // The vector keeps its capacity; call FreeExtra afterwards to ask for the memory back.
    void RemoveAll() { m_data.clear(); }

    // Indexed access never grows the array: index GetSize() throws here and in SetAt, where
    // SetAtGrow would extend it.
    const TYPE& GetAt(INT_PTR nIndex) const { return m_data[Checked(nIndex)]; }
    TYPE& GetAt(INT_PTR nIndex) { return m_data[Checked(nIndex)]; }
    void SetAt(INT_PTR nIndex, ARG_TYPE newElement) { m_data[Checked(nIndex)] = newElement; }
    const TYPE& ElementAt(INT_PTR nIndex) const { return m_data[Checked(nIndex)]; }
    TYPE& ElementAt(INT_PTR nIndex) { return m_data[Checked(nIndex)]; }
    const TYPE& operator[](INT_PTR nIndex) const { return GetAt(nIndex); }
    TYPE& operator[](INT_PTR nIndex) { return ElementAt(nIndex); }
    // nullptr when empty.
    const TYPE* GetData() const { return m_data.empty() ? nullptr : m_data.data(); }
    // The pointer is good only until the next call that changes the size.
    TYPE* GetData() { return m_data.empty() ? nullptr : m_data.data(); }

    // Fills any gap with value-initialised elements: on an array of 3, index 5 makes the size 6
    // and leaves elements 3 and 4 zero or empty.
    void SetAtGrow(INT_PTR nIndex, ARG_TYPE newElement)
    {
        if (nIndex < 0)
            afx_detail::ThrowBadIndex();
        TYPE copy(newElement);  // newElement may live in this array
        // The copy above has to come before this Resize, which can move the storage that
        // newElement refers into.
        if (nIndex >= GetSize())
            Resize(nIndex + 1);
        m_data[static_cast<std::size_t>(nIndex)] = std::move(copy);
    }
    INT_PTR Add(ARG_TYPE newElement)
    {
        const INT_PTR nIndex = GetSize();
        SetAtGrow(nIndex, newElement);
        return nIndex;
    }
    // Appends the elements of src and answers the index of the first of them.
    INT_PTR Append(const CArray& src)
    {
        const INT_PTR nOldSize = GetSize();
        // A vector may not insert a range of its own elements, so appending an array to itself
        // goes through a copy: 1, 2 becomes 1, 2, 1, 2 and the answer is 2.
        if (&src == this) {
            std::vector<TYPE> copy(m_data);
            Insert(nOldSize, copy.begin(), copy.end());
        } else {
            Insert(nOldSize, src.m_data.begin(), src.m_data.end());
        }
        return nOldSize;
    }
    void Copy(const CArray& src)
    {
        if (&src != this)
            m_data = src.m_data;
    }
    // Inserts nCount copies at nIndex; an index past the end grows the array first.
    void InsertAt(INT_PTR nIndex, ARG_TYPE newElement, INT_PTR nCount = 1)
    {
        if (nIndex < 0 || nCount < 0)
            afx_detail::ThrowBadIndex();
        // Returns before the array can grow, so inserting no copies changes nothing even when
        // nIndex is past the end.
        if (nCount == 0)
            return;
        TYPE copy(newElement);
        // On an array of 2, inserting 2 copies at index 4 first grows it to 4 and then puts the
        // copies at 4 and 5, for a final size of 6.
        if (nIndex > GetSize())
            Resize(nIndex);
        // Standard library exceptions are turned into MFC's memory exception, here and in Resize
        // and Insert, so callers can catch the MFC kind.
        try {
            m_data.insert(m_data.begin() + nIndex, static_cast<std::size_t>(nCount), copy);
        } catch (const std::bad_alloc&) {
            AfxThrowMemoryException();
        } catch (const std::length_error&) {
            AfxThrowMemoryException();
        }
    }
    // Inserts the elements of another array (or of this one) at nStartIndex.
    void InsertAt(INT_PTR nStartIndex, const CArray* pNewArray)
    {
        if (nStartIndex < 0 || pNewArray == nullptr)
            afx_detail::ThrowBadIndex();
        // An empty source changes nothing, even with nStartIndex past the end.
        if (pNewArray->IsEmpty())
            return;
        // Copied first because pNewArray may be this array, which the Resize and the insertion
        // below would change while it is being read.
        std::vector<TYPE> copy(pNewArray->m_data);
        if (nStartIndex > GetSize())
            Resize(nStartIndex);
        Insert(nStartIndex, copy.begin(), copy.end());
    }
    void RemoveAt(INT_PTR nIndex, INT_PTR nCount = 1)
    {
        // Comparing nCount with the room left avoids the overflow that nIndex + nCount could have.
        // With 5 elements, index 3 allows a count of 2 but not 3; index 5 is accepted only with a
        // count of 0.
        if (nIndex < 0 || nCount < 0 || nIndex > GetSize() || nCount > GetSize() - nIndex)
            afx_detail::ThrowBadIndex();
        m_data.erase(m_data.begin() + nIndex, m_data.begin() + nIndex + nCount);
    }

    // WriteCount, then the elements through SerializeElements. Loading replaces the content.
    void Serialize(CArchive& ar) override
    {
        CObject::Serialize(ar);
        if (ar.IsStoring()) {
            ar.WriteCount(static_cast<ULONGLONG>(GetSize()));
            SerializeElements<TYPE>(ar, GetData(), GetSize());
        } else {
            const ULONGLONG nCount = ar.ReadCount();
            // Comes before RemoveAll, so a refused count leaves the old elements in place.
            ar.CheckRemaining(nCount, afx_detail::MinArchiveBytes<TYPE>());
            RemoveAll();
            // 10000 elements load as 4096, 4096 and 1808. The array grows one step at a time, so
            // if reading fails, the slots of the current step that were not filled stay
            // value-initialised.
            for (ULONGLONG nDone = 0; nDone < nCount;) {
                const INT_PTR n = static_cast<INT_PTR>(
                    nCount - nDone < static_cast<ULONGLONG>(afx_detail::nLoadChunk) ? nCount - nDone
                                                                                    : afx_detail::nLoadChunk);
                const INT_PTR nOld = GetSize();
                Resize(nOld + n);
                // The address is taken after Resize, which may have moved the elements.
                SerializeElements<TYPE>(ar, m_data.data() + nOld, n);
                nDone += static_cast<ULONGLONG>(n);
            }
        }
    }

protected:
    std::size_t Checked(INT_PTR nIndex) const
    {
        // Negative indexes are caught while still signed; the cast below would turn -1 into a huge
        // value.
        if (nIndex < 0 || nIndex >= GetSize())
            afx_detail::ThrowBadIndex();
        return static_cast<std::size_t>(nIndex);
    }
    // Callers must rule out a negative size first. A size the vector cannot hold ends as a memory
    // exception.
    void Resize(INT_PTR nNewSize)
    {
        try {
            m_data.resize(static_cast<std::size_t>(nNewSize));
        } catch (const std::bad_alloc&) {
            AfxThrowMemoryException();
        } catch (const std::length_error&) {
            AfxThrowMemoryException();
        }
    }
    // The range must not lie in m_data, and nIndex must be at most GetSize(); the callers copy and
    // grow beforehand to ensure both.
    template <class IT>
    void Insert(INT_PTR nIndex, IT first, IT last)
    {
        try {
            m_data.insert(m_data.begin() + nIndex, first, last);
        } catch (const std::bad_alloc&) {
            AfxThrowMemoryException();
        } catch (const std::length_error&) {
            AfxThrowMemoryException();
        }
    }

    std::vector<TYPE> m_data;
    INT_PTR m_nGrowBy = -1;
};

// ---------------------------------------------------------------------------------------------
// CList

template <class TYPE, class ARG_TYPE = const TYPE&>
class CList : public CObject {
protected:
    // The address of a node serves as its POSITION, so nodes are never moved or reused for another
    // element while they are linked. NewNode fills the members in this order.
    struct CNode {
        CNode* pNext;
        CNode* pPrev;
        TYPE data;
    };

public:
    using BASE_TYPE = TYPE;
    using BASE_ARG_TYPE = ARG_TYPE;

    // nBlockSize is accepted for MFC's signature and ignored; every node is allocated by itself.
    explicit CList(INT_PTR nBlockSize = 10) { (void)nBlockSize; }
    CList(const CList&) = delete;
    CList& operator=(const CList&) = delete;
    ~CList() override { RemoveAll(); }

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    // The reference lasts until the node is removed. An empty list throws.
    TYPE& GetHead() { return NonEmpty(m_pHead)->data; }
    const TYPE& GetHead() const { return NonEmpty(m_pHead)->data; }
    TYPE& GetTail() { return NonEmpty(m_pTail)->data; }
    const TYPE& GetTail() const { return NonEmpty(m_pTail)->data; }

    TYPE RemoveHead()
    {
        CNode* pNode = NonEmpty(m_pHead);
        // The value is moved out before FreeNode deletes the node that holds it.
        TYPE ret(std::move(pNode->data));
        FreeNode(pNode);
        return ret;
    }
    TYPE RemoveTail()
    {
        CNode* pNode = NonEmpty(m_pTail);
        TYPE ret(std::move(pNode->data));
        FreeNode(pNode);
        return ret;
    }

    // On an empty list m_pHead is null, which LinkBefore takes as the tail; without nodes both
    // ends are the same place.
    POSITION AddHead(ARG_TYPE newElement) { return Pos(LinkBefore(m_pHead, newElement)); }
    POSITION AddTail(ARG_TYPE newElement) { return Pos(LinkAfter(m_pTail, newElement)); }
    // Adds the elements of another list (or of this one) before the head / after the tail.
    void AddHead(const CList* pNewList)
    {
        if (pNewList == nullptr)
            afx_detail::ThrowBadPosition();
        // The count is fixed before the first insertion. When a list is added to itself, the walk
        // would otherwise run on into the new nodes. Going from tail to head keeps the order: 1, 2
        // put before 3 adds 2, then 1, and gives 1, 2, 3.
        INT_PTR n = pNewList->m_nCount;
        for (CNode* p = pNewList->m_pTail; n > 0; p = p->pPrev, n--)
            AddHead(p->data);
    }
    void AddTail(const CList* pNewList)
    {
        if (pNewList == nullptr)
            afx_detail::ThrowBadPosition();
        // Fixed beforehand for the same reason: with this list as the source, each new tail would
        // extend the walk.
        INT_PTR n = pNewList->m_nCount;
        for (CNode* p = pNewList->m_pHead; n > 0; p = p->pNext, n--)
            AddTail(p->data);
    }
    void RemoveAll()
    {
        for (CNode* p = m_pHead; p != nullptr;) {
            // The link is read before the node holding it is deleted.
            CNode* pNext = p->pNext;
            delete p;
            p = pNext;
        }
        m_pHead = m_pTail = nullptr;
        m_nCount = 0;
    }

    // Iteration: GetNext/GetPrev answer the element at rPosition and move it on (nullptr at the end).
    POSITION GetHeadPosition() const { return Pos(m_pHead); }
    POSITION GetTailPosition() const { return Pos(m_pTail); }
    // The position moves on before the element is answered, so a caller that kept the old position
    // can pass it to RemoveAt and continue the walk. A null position throws, so test it before
    // every call.
    TYPE& GetNext(POSITION& rPosition)
    {
        CNode* pNode = Node(rPosition);
        rPosition = Pos(pNode->pNext);
        return pNode->data;
    }
    const TYPE& GetNext(POSITION& rPosition) const
    {
        CNode* pNode = Node(rPosition);
        rPosition = Pos(pNode->pNext);
        return pNode->data;
    }
    TYPE& GetPrev(POSITION& rPosition)
    {
        CNode* pNode = Node(rPosition);
        rPosition = Pos(pNode->pPrev);
        return pNode->data;
    }
    const TYPE& GetPrev(POSITION& rPosition) const
    {
        CNode* pNode = Node(rPosition);
        rPosition = Pos(pNode->pPrev);
        return pNode->data;
    }
    TYPE& GetAt(POSITION position) { return Node(position)->data; }
    const TYPE& GetAt(POSITION position) const { return Node(position)->data; }
    void SetAt(POSITION pos, ARG_TYPE newElement) { Node(pos)->data = newElement; }
    // Ends only this position; those of other nodes stay valid.
    void RemoveAt(POSITION position) { FreeNode(Node(position)); }
    // A null position inserts at the head (InsertBefore) or the tail (InsertAfter).
    POSITION InsertBefore(POSITION position, ARG_TYPE newElement)
    {
        // Null has to be handled here because Node throws for it.
        return position == nullptr ? AddHead(newElement) : Pos(LinkBefore(Node(position), newElement));
    }
    POSITION InsertAfter(POSITION position, ARG_TYPE newElement)
    {
        return position == nullptr ? AddTail(newElement) : Pos(LinkAfter(Node(position), newElement));
    }

    // The first element equal to searchValue after startAfter (from the head when null).
    POSITION Find(ARG_TYPE searchValue, POSITION startAfter = nullptr) const
    {
        // The search starts behind startAfter, so passing the last result finds the next match: in
        // 7, 8, 7 a second search for 7 from the first result gives the third element.
        for (CNode* p = startAfter ? Node(startAfter)->pNext : m_pHead; p != nullptr; p = p->pNext)
            if (CompareElements(&p->data, &searchValue))
                return Pos(p);
        return nullptr;
    }
    // The position of the nIndex-th element; nullptr when out of range.
    POSITION FindIndex(INT_PTR nIndex) const
    {
        if (nIndex < 0 || nIndex >= m_nCount)
            return nullptr;
        // Walks from the head, so the cost grows with nIndex; use GetNext to visit the whole list.
        CNode* p = m_pHead;
        while (nIndex-- > 0)
            p = p->pNext;
        return Pos(p);
    }

    // WriteCount, then each element through SerializeElements. Loading adds at the tail.
    void Serialize(CArchive& ar) override
    {
        CObject::Serialize(ar);
        if (ar.IsStoring()) {
            ar.WriteCount(static_cast<ULONGLONG>(m_nCount));
            for (CNode* p = m_pHead; p != nullptr; p = p->pNext)
                SerializeElements<TYPE>(ar, &p->data, 1);
        } else {
            ULONGLONG nCount = ar.ReadCount();
            ar.CheckRemaining(nCount, afx_detail::MinArchiveBytes<TYPE>());
            while (nCount-- > 0) {
                // The node is linked only after its element has been read completely, so a failed
                // read leaves no half-loaded element in the list.
                TYPE newData{};
                SerializeElements<TYPE>(ar, &newData, 1);
                AddTail(newData);
            }
        }
    }

protected:
    static POSITION Pos(CNode* p) { return reinterpret_cast<POSITION>(p); }
    static CNode* Node(POSITION pos)
    {
        // Any other value is taken as a node address, so callers must pass a position of this list
        // whose node still exists.
        if (pos == nullptr || pos == BEFORE_START_POSITION)
            afx_detail::ThrowBadPosition();
        return reinterpret_cast<CNode*>(pos);
    }
    static CNode* NonEmpty(CNode* p)
    {
        if (p == nullptr)
            afx_detail::ThrowEmpty();
        return p;
    }
    CNode* NewNode(ARG_TYPE newElement)
    {
        try {
            return new CNode{nullptr, nullptr, TYPE(newElement)};
        } catch (const std::bad_alloc&) {
            AfxThrowMemoryException();
        }
    }
    // Links a new node before pNext (at the tail when null).
    CNode* LinkBefore(CNode* pNext, ARG_TYPE newElement)
    {
        // Allocated before any link changes, so a throw leaves the list as it was.
        CNode* pNode = NewNode(newElement);
        pNode->pNext = pNext;
        // A missing neighbour is stood in for by m_pHead or m_pTail. Putting X before B in A, B
        // sets X's links to A and B, then A's next and B's previous to X; before A, which has no
        // previous node, m_pHead is set instead.
        pNode->pPrev = pNext ? pNext->pPrev : m_pTail;
        (pNode->pPrev ? pNode->pPrev->pNext : m_pHead) = pNode;
        (pNext ? pNext->pPrev : m_pTail) = pNode;
        m_nCount++;
        return pNode;
    }
    CNode* LinkAfter(CNode* pPrev, ARG_TYPE newElement)
    {
        // After the tail, pPrev->pNext is null, which LinkBefore reads as append. A null pPrev
        // means before the head.
        return LinkBefore(pPrev ? pPrev->pNext : m_pHead, newElement);
    }
    // Joins the two neighbours, or moves m_pHead or m_pTail when the node was at an end.
    // References to the element end here.
    void FreeNode(CNode* pNode)
    {
        (pNode->pPrev ? pNode->pPrev->pNext : m_pHead) = pNode->pNext;
        (pNode->pNext ? pNode->pNext->pPrev : m_pTail) = pNode->pPrev;
        delete pNode;
        m_nCount--;
    }

    // Both ends are null exactly when m_nCount is 0.
    CNode* m_pHead = nullptr;
    CNode* m_pTail = nullptr;
    INT_PTR m_nCount = 0;
};

// ---------------------------------------------------------------------------------------------
// CMap: a hash table that iterates in insertion order. The table grows as entries are added, so
// GetHashTableSize can answer more than InitHashTable set.

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public CObject {
protected:
    // Every entry is in two chains at once: the single-linked chain of its bucket, used for
    // lookup, and the double-linked chain of all entries, used for iteration, archiving and
    // rehashing. Adding or removing an entry must update both.
    struct CAssoc {
        CAssoc* pNextInBucket;
        CAssoc* pPrev;  // insertion order
        CAssoc* pNext;
        // The full hash, kept so that Rehash need not hash keys again and lookups can skip most
        // comparisons.
        UINT nHashValue;
        KEY key;
        VALUE value;
    };

public:
    // Taken when the first entry is added, unless InitHashTable set another size.
    static constexpr UINT nDefaultHashTableSize = 17;

    explicit CMap(INT_PTR nBlockSize = 10) { (void)nBlockSize; }
    CMap(const CMap&) = delete;
    CMap& operator=(const CMap&) = delete;
    ~CMap() override { RemoveAll(); }

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    // When the key is absent, rValue is left as it was.
    BOOL Lookup(ARG_KEY key, VALUE& rValue) const
    {
        UINT nHash;
        const CAssoc* pAssoc = GetAssocAt(key, nHash);
        if (pAssoc == nullptr)
            return FALSE;
        rValue = pAssoc->value;
        return TRUE;
    }
    // The value of key, added value-initialised when absent.
    VALUE& operator[](ARG_KEY key)
    {
        // GetAssocAt sets nHash even when it finds nothing, so the key is hashed once for both
        // steps. Reading an absent key this way adds it; use Lookup to test for one. The reference
        // stays good when the table grows, since entries do not move.
        UINT nHash;
        if (CAssoc* pAssoc = GetAssocAt(key, nHash))
            return pAssoc->value;
        return NewAssoc(key, nHash)->value;
    }
    void SetAt(ARG_KEY key, ARG_VALUE newValue) { (*this)[key] = newValue; }
    BOOL RemoveKey(ARG_KEY key)
    {
        // An empty table has no bucket to look in, and the remainder below would divide by zero.
        if (m_buckets.empty())
            return FALSE;
        const UINT nHash = HashKey<ARG_KEY>(key);
        // ppPrev points at the link that leads to the entry, be it the bucket itself or the
        // previous entry's pNextInBucket, so the first entry of a chain needs no special case.
        for (CAssoc** ppPrev = &m_buckets[nHash % m_buckets.size()]; *ppPrev; ppPrev = &(*ppPrev)->pNextInBucket) {
            CAssoc* pAssoc = *ppPrev;
            if (pAssoc->nHashValue == nHash && CompareElements(&pAssoc->key, &key)) {
                *ppPrev = pAssoc->pNextInBucket;
                (pAssoc->pPrev ? pAssoc->pPrev->pNext : m_pHead) = pAssoc->pNext;
                (pAssoc->pNext ? pAssoc->pNext->pPrev : m_pTail) = pAssoc->pPrev;
                // The entry leaves both chains before it is deleted.
                delete pAssoc;
                m_nCount--;
                return TRUE;
            }
        }
        return FALSE;
    }
    void RemoveAll()
    {
        for (CAssoc* p = m_pHead; p != nullptr;) {
            CAssoc* pNext = p->pNext;
            delete p;
            p = pNext;
        }
        m_pHead = m_pTail = nullptr;
        m_nCount = 0;
        // The buckets hold pointers to the deleted entries and must go too. m_nHashTableSize
        // stays, so the next insertion builds a table of the last size.
        m_buckets.clear();
    }

    // Iteration in insertion order. Removing the entry just answered by GetNextAssoc is safe.
    POSITION GetStartPosition() const { return reinterpret_cast<POSITION>(m_pHead); }
    void GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const
    {
        if (rNextPosition == nullptr)
            afx_detail::ThrowBadPosition();
        // BEFORE_START_POSITION starts at the first entry, and throws on an empty map, whereas
        // GetStartPosition answers null there.
        const CAssoc* pAssoc = rNextPosition == BEFORE_START_POSITION ? m_pHead
                                                                      : reinterpret_cast<const CAssoc*>(rNextPosition);
        if (pAssoc == nullptr)
            afx_detail::ThrowBadPosition();
        rKey = pAssoc->key;
        rValue = pAssoc->value;
        // The position already names the following entry, so that one must still be in the map at
        // the next call.
        rNextPosition = reinterpret_cast<POSITION>(pAssoc->pNext);
    }

    UINT GetHashTableSize() const { return m_nHashTableSize; }
    void InitHashTable(UINT nHashSize, BOOL bAllocNow = TRUE)
    {
        if (nHashSize == 0)
            afx_detail::ThrowBadIndex();
        m_nHashTableSize = nHashSize;
        // With bAllocNow FALSE, a map that has no table yet only notes the size for its first
        // insertion. Otherwise the table is rebuilt at once and the entries are kept.
        if (bAllocNow || !m_buckets.empty() || m_nCount > 0)
            Rehash(nHashSize);
    }

    // WriteCount, then key and value of each pair through SerializeElements. Loading adds to
    // the map (a key read again replaces the value).
    void Serialize(CArchive& ar) override
    {
        CObject::Serialize(ar);
        if (ar.IsStoring()) {
            ar.WriteCount(static_cast<ULONGLONG>(m_nCount));
            for (CAssoc* p = m_pHead; p != nullptr; p = p->pNext) {
                SerializeElements<KEY>(ar, &p->key, 1);
                SerializeElements<VALUE>(ar, &p->value, 1);
            }
        } else {
            ULONGLONG nCount = ar.ReadCount();
            // The bound is per pair: CString keys with DWORD values need at least 1 + 4 = 5 bytes
            // each.
            ar.CheckRemaining(nCount, afx_detail::MinArchiveBytes<KEY>() + afx_detail::MinArchiveBytes<VALUE>());
            while (nCount-- > 0) {
                // Key and value are both read before the map is touched, so a failed read adds no
                // entry for that pair.
                KEY newKey{};
                VALUE newValue{};
                SerializeElements<KEY>(ar, &newKey, 1);
                SerializeElements<VALUE>(ar, &newValue, 1);
                (*this)[newKey] = newValue;
            }
        }
    }

protected:
    CAssoc* GetAssocAt(ARG_KEY key, UINT& nHash) const
    {
        nHash = HashKey<ARG_KEY>(key);
        if (m_buckets.empty())
            return nullptr;
        // One bucket can hold different hashes: with 17 buckets, 3 and 20 both fall into bucket 3.
        // Comparing the stored hash first skips CompareElements for those.
        for (CAssoc* p = m_buckets[nHash % m_buckets.size()]; p != nullptr; p = p->pNextInBucket)
            if (p->nHashValue == nHash && CompareElements(&p->key, &key))
                return p;
        return nullptr;
    }
    CAssoc* NewAssoc(ARG_KEY key, UINT nHash)
    {
        // The key must not be in the map yet; GetAssocAt has to have said so. The table grows at
        // two entries per bucket: with 17 buckets, the insertion that finds 34 entries rehashes to
        // 35, and the one that finds 70 rehashes to 71. The upper limit on growth keeps the new
        // size within a UINT.
        if (m_buckets.empty())
            Rehash(m_nHashTableSize);
        else if (static_cast<ULONGLONG>(m_nCount) >= 2ull * m_buckets.size() && m_buckets.size() < 0x40000000u)
            Rehash(static_cast<UINT>(m_buckets.size() * 2 + 1));
        CAssoc* pAssoc;
        try {
            pAssoc = new CAssoc{nullptr, m_pTail, nullptr, nHash, KEY(key), VALUE()};
        } catch (const std::bad_alloc&) {
            AfxThrowMemoryException();
        }
        // Chosen only now, because a Rehash above changes which bucket the hash falls into.
        CAssoc*& rBucket = m_buckets[nHash % m_buckets.size()];
        pAssoc->pNextInBucket = rBucket;
        rBucket = pAssoc;
        (m_pTail ? m_pTail->pNext : m_pHead) = pAssoc;
        // m_pTail moves last: the new entry's pPrev and the old tail's pNext were both set from
        // its former value.
        m_pTail = pAssoc;
        m_nCount++;
        return pAssoc;
    }
    void Rehash(UINT nSize)
    {
        // Built aside and swapped in at the end, so a failed allocation leaves the old table
        // working.
        std::vector<CAssoc*> buckets;
        try {
            buckets.assign(nSize, nullptr);
        } catch (const std::bad_alloc&) {
            AfxThrowMemoryException();
        } catch (const std::length_error&) {
            AfxThrowMemoryException();
        }
        // Following the insertion order reaches each entry once, and only pNextInBucket is
        // rewritten, so positions and value references survive. Hash 40 moves from bucket 6 of 17
        // to bucket 5 of 35.
        for (CAssoc* p = m_pHead; p != nullptr; p = p->pNext) {
            CAssoc*& rBucket = buckets[p->nHashValue % nSize];
            p->pNextInBucket = rBucket;
            rBucket = p;
        }
        m_buckets.swap(buckets);
        m_nHashTableSize = nSize;
    }

    std::vector<CAssoc*> m_buckets;
    CAssoc* m_pHead = nullptr;
    CAssoc* m_pTail = nullptr;
    INT_PTR m_nCount = 0;
    // The size for the next table to be built; equal to m_buckets.size() while a table exists.
    UINT m_nHashTableSize = nDefaultHashTableSize;
};

// ---------------------------------------------------------------------------------------------
// The classes of pointers, strings and scalars. Their archive forms are MFC's; the pointer
// classes cannot be serialized (CNotSupportedException).

class CObArray : public CArray<CObject*, CObject*> {
    DECLARE_SERIAL(CObArray)
public:
    void Serialize(CArchive& ar) override;
};

// Its Serialize throws even when the array is empty, whereas a plain CArray of void* without
// elements would archive a zero count.
class CPtrArray : public CArray<void*, void*> {
    DECLARE_DYNAMIC(CPtrArray)
public:
    void Serialize(CArchive& ar) override;
};

class CStringArray : public CArray<CString, const CString&> {
    DECLARE_SERIAL(CStringArray)
public:
    void Serialize(CArchive& ar) override;
};

// The scalar arrays load in larger steps than the CArray template but use the same archive layout.
class CByteArray : public CArray<BYTE, BYTE> {
    DECLARE_SERIAL(CByteArray)
public:
    void Serialize(CArchive& ar) override;
};

class CWordArray : public CArray<WORD, WORD> {
    DECLARE_SERIAL(CWordArray)
public:
    void Serialize(CArchive& ar) override;
};

class CDWordArray : public CArray<DWORD, DWORD> {
    DECLARE_SERIAL(CDWordArray)
public:
    void Serialize(CArchive& ar) override;
};

// Elements are archived as DWORDs.
class CUIntArray : public CArray<UINT, UINT> {
    DECLARE_SERIAL(CUIntArray)
public:
    void Serialize(CArchive& ar) override;
};

class CObList : public CList<CObject*, CObject*> {
    DECLARE_SERIAL(CObList)
public:
    explicit CObList(INT_PTR nBlockSize = 10) : CList(nBlockSize) {}
    void Serialize(CArchive& ar) override;
};

class CPtrList : public CList<void*, void*> {
    DECLARE_DYNAMIC(CPtrList)
public:
    explicit CPtrList(INT_PTR nBlockSize = 10) : CList(nBlockSize) {}
    void Serialize(CArchive& ar) override;
};

class CStringList : public CList<CString, const CString&> {
    DECLARE_SERIAL(CStringList)
public:
    explicit CStringList(INT_PTR nBlockSize = 10) : CList(nBlockSize) {}
    void Serialize(CArchive& ar) override;
};

// Keys are case-sensitive.
class CMapStringToOb : public CMap<CString, const CString&, CObject*, CObject*> {
    DECLARE_SERIAL(CMapStringToOb)
public:
    explicit CMapStringToOb(INT_PTR nBlockSize = 10) : CMap(nBlockSize) {}
    void Serialize(CArchive& ar) override;
};

class CMapStringToString : public CMap<CString, const CString&, CString, const CString&> {
    DECLARE_SERIAL(CMapStringToString)
public:
    explicit CMapStringToString(INT_PTR nBlockSize = 10) : CMap(nBlockSize) {}
    void Serialize(CArchive& ar) override;
};

class CMapStringToPtr : public CMap<CString, const CString&, void*, void*> {
    DECLARE_DYNAMIC(CMapStringToPtr)
public:
    explicit CMapStringToPtr(INT_PTR nBlockSize = 10) : CMap(nBlockSize) {}
    void Serialize(CArchive& ar) override;
};

// Keys are compared and hashed by address, never by what they point to.
class CMapPtrToPtr : public CMap<void*, void*, void*, void*> {
    DECLARE_DYNAMIC(CMapPtrToPtr)
public:
    explicit CMapPtrToPtr(INT_PTR nBlockSize = 10) : CMap(nBlockSize) {}
    void Serialize(CArchive& ar) override;
};

class CMapWordToOb : public CMap<WORD, WORD, CObject*, CObject*> {
    DECLARE_SERIAL(CMapWordToOb)
public:
    explicit CMapWordToOb(INT_PTR nBlockSize = 10) : CMap(nBlockSize) {}
    void Serialize(CArchive& ar) override;
};

// ---------------------------------------------------------------------------------------------
// Typed wrappers of CObArray/CPtrArray and CObList/CPtrList. Over the CObject classes, loading
// checks that every object read is a TYPE (so TYPE's class must be complete where the wrapper
// is constructed): objects of another class are taken out of the collection (left to the
// archive's owner, not deleted) and CArchiveException badClass is thrown.

namespace afx_detail {
// The typed references view the base collection's pointer slots as TYPE; may_alias keeps that sound.
#if defined(__GNUC__)
template <class T>
struct MayAlias {
    // Without the attribute the compiler may assume that a TYPE and a CObject* or void* slot never
    // overlap, and reorder reads and writes of the same element.
    typedef T __attribute__((__may_alias__)) type;
};
#else
template <class T>
struct MayAlias {
    typedef T type;
};
#endif
template <class T>
using AliasRef = typename MayAlias<T>::type&;

template <class TYPE>
bool IsKindOfType(CObject* p)
{
    // TYPE is itself a pointer type. Null passes, since a null reference is a valid element, and
    // so do objects of classes derived from TYPE's class.
    return p == nullptr || dynamic_cast<TYPE>(p) != nullptr;
}
}  // namespace afx_detail

// Adds no data. The methods hide those of BASE_CLASS and are not virtual, Serialize excepted, so
// calls through a BASE_CLASS reference bypass the typed signatures.
template <class BASE_CLASS, class TYPE>
class CTypedPtrArray : public BASE_CLASS {
public:
    // static_cast checks nothing at run time; it relies on each slot holding a TYPE or null, which
    // the typed setters and the check in Serialize maintain.
    TYPE GetAt(INT_PTR nIndex) const { return static_cast<TYPE>(BASE_CLASS::GetAt(nIndex)); }
    // Gives access to the slot itself, so a caller can assign a TYPE through it.
    afx_detail::AliasRef<TYPE> ElementAt(INT_PTR nIndex) { return reinterpret_cast<afx_detail::AliasRef<TYPE>>(BASE_CLASS::ElementAt(nIndex)); }
    void SetAt(INT_PTR nIndex, TYPE ptr) { BASE_CLASS::SetAt(nIndex, ptr); }
    void SetAtGrow(INT_PTR nIndex, TYPE newElement) { BASE_CLASS::SetAtGrow(nIndex, newElement); }
    INT_PTR Add(TYPE newElement) { return BASE_CLASS::Add(newElement); }
    INT_PTR Append(const CTypedPtrArray& src) { return BASE_CLASS::Append(src); }
    void Copy(const CTypedPtrArray& src) { BASE_CLASS::Copy(src); }
    void InsertAt(INT_PTR nIndex, TYPE newElement, INT_PTR nCount = 1)
    {
        BASE_CLASS::InsertAt(nIndex, newElement, nCount);
    }
    void InsertAt(INT_PTR nStartIndex, const CTypedPtrArray* pNewArray) { BASE_CLASS::InsertAt(nStartIndex, pNewArray); }
    TYPE operator[](INT_PTR nIndex) const { return GetAt(nIndex); }
    afx_detail::AliasRef<TYPE> operator[](INT_PTR nIndex) { return ElementAt(nIndex); }

    void Serialize(CArchive& ar) override
    {
        BASE_CLASS::Serialize(ar);
        // Over CPtrArray the base call has already thrown. The test must also be made at compile
        // time, because dynamic_cast would not compile for a TYPE such as int*.
        if constexpr (std::is_same_v<typename BASE_CLASS::BASE_TYPE, CObject*>) {
            if (ar.IsLoading()) {
                bool bBad = false;
                for (INT_PTR i = 0; i < BASE_CLASS::GetSize(); i++) {
                    if (!afx_detail::IsKindOfType<TYPE>(BASE_CLASS::GetAt(i))) {
                        // Nulling the slot instead of removing it keeps the indexes of the other
                        // elements. The loop finishes before the throw, so no object of a wrong
                        // class stays behind whatever their number.
                        BASE_CLASS::SetAt(i, nullptr);
                        bBad = true;
                    }
                }
                if (bBad)
                    afx_detail::ThrowBadClass(ar);
            }
        }
    }
};

// Follows CTypedPtrArray: a layer of casts without data of its own, with non-const access by
// reference to the slot and const access by value.
template <class BASE_CLASS, class TYPE>
class CTypedPtrList : public BASE_CLASS {
public:
    explicit CTypedPtrList(INT_PTR nBlockSize = 10) : BASE_CLASS(nBlockSize) {}

    afx_detail::AliasRef<TYPE> GetHead() { return reinterpret_cast<afx_detail::AliasRef<TYPE>>(BASE_CLASS::GetHead()); }
    TYPE GetHead() const { return static_cast<TYPE>(BASE_CLASS::GetHead()); }
    afx_detail::AliasRef<TYPE> GetTail() { return reinterpret_cast<afx_detail::AliasRef<TYPE>>(BASE_CLASS::GetTail()); }
    TYPE GetTail() const { return static_cast<TYPE>(BASE_CLASS::GetTail()); }
    TYPE RemoveHead() { return static_cast<TYPE>(BASE_CLASS::RemoveHead()); }
    TYPE RemoveTail() { return static_cast<TYPE>(BASE_CLASS::RemoveTail()); }
    POSITION AddHead(TYPE newElement) { return BASE_CLASS::AddHead(newElement); }
    POSITION AddTail(TYPE newElement) { return BASE_CLASS::AddTail(newElement); }
    void AddHead(const CTypedPtrList* pNewList) { BASE_CLASS::AddHead(pNewList); }
    void AddTail(const CTypedPtrList* pNewList) { BASE_CLASS::AddTail(pNewList); }
    afx_detail::AliasRef<TYPE> GetNext(POSITION& rPosition) { return reinterpret_cast<afx_detail::AliasRef<TYPE>>(BASE_CLASS::GetNext(rPosition)); }
    TYPE GetNext(POSITION& rPosition) const { return static_cast<TYPE>(BASE_CLASS::GetNext(rPosition)); }
    afx_detail::AliasRef<TYPE> GetPrev(POSITION& rPosition) { return reinterpret_cast<afx_detail::AliasRef<TYPE>>(BASE_CLASS::GetPrev(rPosition)); }
    TYPE GetPrev(POSITION& rPosition) const { return static_cast<TYPE>(BASE_CLASS::GetPrev(rPosition)); }
    afx_detail::AliasRef<TYPE> GetAt(POSITION position) { return reinterpret_cast<afx_detail::AliasRef<TYPE>>(BASE_CLASS::GetAt(position)); }
    TYPE GetAt(POSITION position) const { return static_cast<TYPE>(BASE_CLASS::GetAt(position)); }
    void SetAt(POSITION pos, TYPE newElement) { BASE_CLASS::SetAt(pos, newElement); }
    POSITION InsertBefore(POSITION position, TYPE newElement) { return BASE_CLASS::InsertBefore(position, newElement); }
    POSITION InsertAfter(POSITION position, TYPE newElement) { return BASE_CLASS::InsertAfter(position, newElement); }

    void Serialize(CArchive& ar) override
    {
        BASE_CLASS::Serialize(ar);
        if constexpr (std::is_same_v<typename BASE_CLASS::BASE_TYPE, CObject*>) {
            if (ar.IsLoading()) {
                bool bBad = false;
                // Loading appends, so this walk also covers elements that were in the list before.
                for (POSITION pos = BASE_CLASS::GetHeadPosition(); pos != nullptr;) {
                    // A reference to the slot, so that the assignment below changes the list.
                    // GetNext has already moved pos on.
                    CObject*& rp = BASE_CLASS::GetNext(pos);
                    if (!afx_detail::IsKindOfType<TYPE>(rp)) {
                        rp = nullptr;
                        bBad = true;
                    }
                }
                if (bBad)
                    afx_detail::ThrowBadClass(ar);
            }
        }
    }
};
