/*
 * Exercises CFOTabModelManager as an owner of pages: how it names, places, finds, removes, copies
 * and finally destroys them. Two kinds of evidence are combined: the page order flattened to one
 * string, and journals filled by observers, page destructors and counted shapes. Since destroying
 * a document also notifies observers and deletes pages, whatever records those events must outlive
 * the document or be detached first. This is why declaration order inside the tests matters.
 */
#include "page/fobandshape.h"
#include "page/fotabmodelmanager.h"
#include "page/fotabpagemodel.h"
#include "property/foregistry.h"
#include "page_test_support.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Joins the captions in page order, so one comparison checks count, order and names together; an
// empty document gives "".
std::string Names(const CFOTabModelManager& doc)
{
    std::string s;
    for (int i = 0; i < doc.GetPageCount(); ++i)
        s += (i ? "|" : "") + doc.GetPageAt(i)->GetCaption().ToUtf8();
    return s;
}

// The page comes back as a bare pointer and must be handed to a document, which then deletes it.
CFOTabPageModel* Page(const char16_t* pszCaption)
{
    auto* p = new CFOTabPageModel;
    p->SetCaption(pszCaption);
    return p;
}

// A document whose pages report their destruction.
class JournalPage : public CFOTabPageModel {
public:
    explicit JournalPage(std::vector<std::string>* pLog) : m_pLog(pLog) {}
    // The caption is still readable here because the base part of the page is destroyed only after
    // this body has run.
    ~JournalPage() override { m_pLog->push_back(GetCaption().ToUtf8()); }
    std::vector<std::string>* m_pLog;
};

class JournalDocument : public CFOTabModelManager {
public:
    explicit JournalDocument(std::vector<std::string>* pLog) : m_pLog(pLog) {}
    // NewPage obtains its pages from this factory, so pages made that way report to the log
    // without further setup.
    CFOTabPageModel* CreatePageModel() override { return new JournalPage(m_pLog); }
    // Writes the inherited index directly, letting a case start from any second index without
    // passing through page operations.
    void SetSecondPageIndex(int n) { m_nSecondPage = n; }

private:
    std::vector<std::string>* m_pLog;
};

TEST(PageDocument, DefaultNamesFillGaps)
{
    CFOTabModelManager doc;
    EXPECT_EQ(doc.GetCurrentPageIndex(), -1);
    EXPECT_EQ(doc.NewPage(u"")->GetCaption(), CString(u"Page  1"));
    EXPECT_EQ(doc.NewPage(u"")->GetCaption(), CString(u"Page  2"));
    doc.NewPage(u"");
    EXPECT_EQ(Names(doc), "Page  1|Page  2|Page  3");
    // Frees "Page  2" while "Page  3" stays in use, so the next default name must be the lowest
    // free number, not one derived from the page count.
    doc.RemovePage(1);
    EXPECT_EQ(doc.NewPage(u"")->GetCaption(), CString(u"Page  2"));
    EXPECT_EQ(doc.AddPage(Page(u"Cover"))->GetCaption(), CString(u"Cover"));
    // Four pages exist now, but "Cover" takes up no number, so the next free name is "Page  4" and
    // not "Page  5".
    CFOTabPageModel* pUnnamed = doc.AddPage(new CFOTabPageModel);
    EXPECT_EQ(pUnnamed->GetCaption(), CString(u"Page  4"));
    EXPECT_EQ(pUnnamed->GetManager(), &doc);
    EXPECT_EQ(doc.GetPageCount(), 5);
}

TEST(PageDocument, DefaultNameStemFromTheStringTable)
{
    AfxSetStringResource(IDS_FO_PAGE_NAME_STEM, u"Seite");
    CFOTabModelManager doc;
    EXPECT_EQ(doc.MakeUniquePageName(), CString(u"Seite  1"));
    // The string table is shared by the whole process; left at "Seite", it would break other tests
    // that expect "Page  1".
    AfxSetStringResource(IDS_FO_PAGE_NAME_STEM, u"Page");
}

TEST(PageDocument, NewPagesGoBeforeTheCurrentPage)
{
    // Declared before the document so that it is still alive when the document's destructor
    // notifies its observers.
    RecordingObserver observer;
    CFOTabModelManager doc;
    doc.AddObserver(&observer);
    for (const char16_t* name : {u"P0", u"P1", u"P2", u"P3"})
        doc.AddPage(Page(name));
    EXPECT_EQ(Names(doc), "P0|P1|P2|P3") << "with no current page pages are appended";
    doc.SetCurrentPageIndex(2);
    // The observers are told once the page is in place and marked modified.
    doc.SetModified(FALSE);
    std::string seen;
    observer.onNotify = [&](int) { seen = Names(doc) + (doc.GetPageAt(2)->IsModified() ? " modified" : ""); };
    CFOTabPageModel* pNew = doc.AddPage(Page(u"N"));
    // The callback reads the document and overwrites its result on each notice, so it is detached
    // once the single insertion has been captured.
    observer.onNotify = nullptr;
    EXPECT_EQ(seen, "P0|P1|N|P2|P3 modified");
    EXPECT_EQ(Names(doc), "P0|P1|N|P2|P3");
    EXPECT_EQ(doc.GetCurrentPageIndex(), 2) << "the index now names the new page";
    // Four appended pages plus N make five; setting the current index and clearing the modified
    // flag add no notice.
    ASSERT_EQ(observer.notices.size(), 5u);
    EXPECT_EQ(observer.notices.back().pSender, &doc);
    EXPECT_EQ(observer.notices.back().nCode, 0);
    // The page travels as a CObject pointer, so the cast to that base has to come before the
    // conversion to an integer.
    EXPECT_EQ(observer.notices.back().lParam, reinterpret_cast<LPARAM>(static_cast<CObject*>(pNew)));
    EXPECT_TRUE(pNew->IsModified());

    // A current index that names no position appends.
    doc.SetCurrentPageIndex(40);
    doc.NewPage(u"Late");
    EXPECT_EQ(Names(doc), "P0|P1|N|P2|P3|Late");
    // The same page is not taken twice.
    doc.AddPage(pNew);
    EXPECT_EQ(doc.GetPageCount(), 6);
    EXPECT_EQ(doc.AddPage(nullptr), nullptr);
}

// Each row states a start position, one removal and the expected result. The notice names the page
// that is current afterwards, not the removed one: with P0 to P3 and current index 2, removing
// index 0 moves the index to 1, which is still P2. Removing the current page itself falls back to
// index 0, hence "P0". If no page is current afterwards, no notice is sent.
TEST(PageDocument, RemovingPagesKeepsAValidCurrentPage)
{
    struct Case {
        const char* name;
        int nPages, nCurrent, nSecond, nRemove;
        bool bNotify;              // RemovePage or RemovePageAt
        const char* names;         // afterwards
        int nCurrentAfter, nSecondAfter;
        const char* notified;      // the page the observers were told of, "" for none
    } cases[] = {
        {"the current page", 4, 2, 1, 2, true, "P0|P1|P3", 0, 0, "P0"},
        {"a page before the current one", 4, 2, 1, 0, true, "P1|P2|P3", 1, 1, "P2"},
        {"a page after the current one", 4, 1, 0, 3, true, "P0|P1|P2", 1, 0, "P1"},
        {"the only page", 1, 0, 0, 0, true, "", -1, 0, ""},
        {"the last page named by the second index", 3, 0, 2, 2, true, "P0|P1", 0, 1, "P0"},
        {"the current last page", 3, 2, 0, 2, true, "P0|P1", 0, 0, "P0"},
        {"without a current page", 3, -1, 0, 1, true, "P0|P2", -1, 0, ""},
        {"without notification", 4, 2, 1, 0, false, "P1|P2|P3", 1, 1, ""},
        {"an index outside", 2, 1, 0, 5, true, "P0|P1", 1, 0, ""},
        {"a negative index", 2, 1, 0, -1, true, "P0|P1", 1, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> deleted;
        JournalDocument doc(&deleted);
        for (int i = 0; i < c.nPages; ++i) {
            CString name;
            name.Format(u"P%d", i);
            doc.NewPage(name);
        }
        // Both indices are set only after filling, because a valid current index changes where
        // added pages go. The observer is attached later still, so it records nothing but the
        // removal.
        doc.SetCurrentPageIndex(c.nCurrent);
        doc.SetSecondPageIndex(c.nSecond);
        RecordingObserver observer;
        doc.AddObserver(&observer);
        if (c.bNotify)
            doc.RemovePage(c.nRemove);
        else
            doc.RemovePageAt(c.nRemove);
        EXPECT_EQ(Names(doc), c.names);
        EXPECT_EQ(doc.GetCurrentPageIndex(), c.nCurrentAfter);
        EXPECT_EQ(doc.GetSecondPageIndex(), c.nSecondAfter);
        if (*c.notified) {
            ASSERT_EQ(observer.notices.size(), 1u);
            EXPECT_EQ(observer.notices[0].nCode, 0);
            // Reverses the sender's conversion: back to CObject first, then a checked cast down to
            // the page type.
            auto* pPage = dynamic_cast<CFOTabPageModel*>(reinterpret_cast<CObject*>(observer.notices[0].lParam));
            ASSERT_NE(pPage, nullptr);
            EXPECT_EQ(pPage->GetCaption().ToUtf8(), c.notified);
        } else {
            EXPECT_TRUE(observer.notices.empty());
        }
        const bool bRemoved = c.nRemove >= 0 && c.nRemove < c.nPages;
        const std::vector<std::string> expected =
            bRemoved ? std::vector<std::string>{"P" + std::to_string(c.nRemove)} : std::vector<std::string>{};
        // Checked while the document is alive, since its destructor will add the remaining pages
        // to the same log.
        EXPECT_EQ(deleted, expected) << "the removed page is deleted";
        // The observer was declared after the document and is destroyed before it, so it has to be
        // detached here.
        doc.RemoveObserver(&observer);
    }
}

TEST(PageDocument, ModifiedFlags)
{
    CFOTabModelManager doc;
    CFOTabPageModel* pA = doc.NewPage(u"A");
    CFOTabPageModel* pB = doc.NewPage(u"B");
    EXPECT_TRUE(doc.IsModified());
    doc.SetModified(FALSE);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(pA->IsModified());
    EXPECT_FALSE(pB->IsModified());
    pB->SetModifiedFlag(TRUE);
    EXPECT_TRUE(doc.IsModified()) << "a modified page makes the document modified";
    // Detaches the page by hand so that the next call has a missing owner to restore.
    pA->SetManager(nullptr);
    doc.SetModified(FALSE);
    EXPECT_EQ(pA->GetManager(), &doc) << "clearing gives every page its document";
    EXPECT_FALSE(doc.IsModified());
    doc.RemovePage(0);
    EXPECT_FALSE(doc.IsModified()) << "removal does not mark the document";
}

TEST(PageDocument, NamesCompareExactly)
{
    CFOTabModelManager doc;
    // An explicit name may repeat; both lookups then return the first page that carries it.
    CFOTabPageModel* pFirst = doc.NewPage(u"Same");
    doc.NewPage(u"Same");
    doc.NewPage(u"Other");
    EXPECT_EQ(doc.FindPageByName(u"Same"), pFirst);
    EXPECT_EQ(doc.GetPageByName(u"Same"), pFirst);
    EXPECT_EQ(doc.FindPageByName(u"same"), nullptr);
    EXPECT_TRUE(doc.IsPageNameUsed(u"Other"));
    EXPECT_FALSE(doc.IsPageNameUsed(u"other"));
    // With three pages, index 3 is one past the end and gives null, as a negative index does.
    EXPECT_EQ(doc.GetPageAt(3), nullptr);
    EXPECT_EQ(doc.GetPageAt(-1), nullptr);
}

TEST(PageDocument, DestructionTellsTheObserversBeforeThePagesGo)
{
    std::vector<std::pair<RecordingObserver*, Notice>> log;
    // Both observers write to one log, which makes the order of notices from different senders
    // visible.
    RecordingObserver docObserver(&log), pageObserver(&log);
    std::vector<std::string> deleted;
    {
        JournalDocument doc(&deleted);
        doc.AddObserver(&docObserver);
        CFOTabPageModel* p = doc.NewPage(u"One");
        p->AddObserver(&pageObserver);
        // Drops the notice caused by adding the page, leaving only those sent during destruction.
        log.clear();
        docObserver.onNotify = [&](int nCode) {
            if (nCode == 3085) {
                EXPECT_TRUE(deleted.empty()) << "the pages are still there";
            }
        };
    }
    EXPECT_EQ(deleted, std::vector<std::string>{"One"});
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].first, &docObserver);
    EXPECT_EQ(log[0].second.nCode, 3085);
    EXPECT_EQ(log[0].second.lParam, 0);
    EXPECT_EQ(log[1].first, &pageObserver);
    EXPECT_EQ(log[1].second.nCode, 3086);
}

TEST(PageDocument, PagesAndTheirShapes)
{
    ShapeJournal journal;
    CFOTabModelManager doc;
    CFOTabPageModel* pA = doc.NewPage(u"A");
    CFOTabPageModel* pB = doc.NewPage(u"B");
    // Two shapes go to A and one to B. The header shape added afterwards is left out of the total,
    // which is therefore 3 and not 4.
    for (CFOTabPageModel* p : {pA, pA, pB}) {
        auto* s = new CountedShape(journal, "S");
        s->SetModel(p);
        p->GetShapeList()->AddRefAppend(s);
    }
    pA->GetHeaderShape()->AddShape(new CountedShape(journal, "H"));
    EXPECT_EQ(doc.GetTotalShapeCount(), 3);
    {
        // Saving collects the properties into the pool only while storing.
        PropertyPoolScope storing(FALSE);
        EXPECT_EQ(doc.PreparePagesForSave(), 2);
    }
    EXPECT_EQ(doc.ResetAllPages(), 2);
    EXPECT_EQ(doc.GetTotalShapeCount(), 0);
    EXPECT_EQ(journal.live, 1) << "the header band keeps its shapes";
    // Gives DeleteAllPages a real index to clear; otherwise the -1 expected below would prove
    // little.
    doc.SetCurrentPageIndex(1);
    doc.DeleteAllPages();
    EXPECT_EQ(doc.GetPageCount(), 0);
    EXPECT_EQ(doc.GetCurrentPageIndex(), -1) << "no stale current page";
    EXPECT_EQ(journal.live, 0);
}

TEST(PageDocument, DocumentPageCopies)
{
    CFOTabModelManager doc;
    CFOTabPageModel* pPage = doc.NewPage(u"Original");
    EXPECT_EQ(pPage->WritesOwnPropertyPool(), 0);
    EXPECT_EQ(CFODataModel().WritesOwnPropertyPool(), 1);
    // The document does not hold the copy, so the test must own it. Being declared after the
    // document, it is also destroyed first, while its manager pointer is still valid.
    std::unique_ptr<CFOTabPageModel> clone(pPage->Clone());
    EXPECT_EQ(clone->GetRuntimeClass(), RUNTIME_CLASS(CFOTabPageModel));
    EXPECT_EQ(clone->GetCaption(), CString(u"Original"));
    EXPECT_EQ(clone->GetManager(), &doc) << "the copy names the same owner";
    EXPECT_EQ(doc.GetPageCount(), 1) << "but the owner does not hold it";

    CFOTabPageModel other;
    other.SetCaption(u"Other");
    CFODataModel plain;
    // The source is of the base type, so the copy has to leave the page's own caption untouched.
    other.CopyFrom(plain);
    EXPECT_EQ(other.GetCaption(), CString(u"Other")) << "a plain page has no caption to give";
}

}  // namespace
