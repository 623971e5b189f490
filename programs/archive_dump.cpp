// Prints the objects of an archive, or the pages and shapes of a template; --write-sample FILE
// writes an archive of a few objects.
#include "afx.h"
#include "gdiobj.h"
#include "manager/extabmodelmanager.h"
#include "page/fotabpagemodel.h"
#include "figures/forectshape.h"
#include "lines/fopathshape.h"
#include "links/fobeziershapes.h"
#include "links/folinkshape.h"
#include "page/foarchivefile.h"
#include "page/fodatamodel.h"
#include "ports/fogroupshape.h"
#include "ports/foportshape.h"
#include "shape/fodrawportsshape.h"

#include <cstdio>
#include <iostream>
#include <string>

namespace {

void Print(const CObject* pOb, int depth);

void Indent(int depth) { std::cout << std::string(static_cast<std::size_t>(depth) * 2, ' '); }

// A shape of a page: its class and number, the links listed at each of its ports, and for a
// link the shape and port numbers of its ends (-1 for a free end).
void PrintPageShape(CFODrawShape* pShape, int depth)
{
    Indent(depth);
    std::cout << pShape->GetRuntimeClass()->m_lpszClassName << " #" << pShape->GetObjectNumber();
    if (FOLinkOps* pLink = FOAsLink(pShape)) {
        int nStartShape = -1, nEndShape = -1, nStartPort = -1, nEndPort = -1;
        pLink->GetEndNumbers(nStartShape, nEndShape, nStartPort, nEndPort);
        std::cout << " ends " << nStartShape << '.' << nStartPort << " -> " << nEndShape << '.' << nEndPort;
    }
    std::cout << '\n';
    if (auto* pOwner = dynamic_cast<CFODrawPortsShape*>(pShape))
        for (int i = 0; i < pOwner->GetPortCount(); ++i) {
            FOPortOps* pPort = FOAsPort(pOwner->PortFromNumber(i));
            Indent(depth + 1);
            std::cout << "port " << i << ": " << (pPort ? pPort->GetLinkCount() : 0) << " link(s)\n";
        }
}

void Print(const CObject* pOb, int depth)
{
    Indent(depth);
    if (!pOb) {
        std::cout << "(null)\n";
        return;
    }
    std::cout << pOb->GetRuntimeClass()->m_lpszClassName;
    if (auto* a = dynamic_cast<const CStringArray*>(pOb)) {
        std::cout << " [" << a->GetSize() << "]\n";
        for (INT_PTR i = 0; i < a->GetSize(); ++i) {
            Indent(depth + 1);
            std::cout << '"' << a->GetAt(i) << "\"\n";
        }
    } else if (auto* l = dynamic_cast<const CStringList*>(pOb)) {
        std::cout << " [" << l->GetCount() << "]\n";
        for (POSITION pos = l->GetHeadPosition(); pos;) {
            Indent(depth + 1);
            std::cout << '"' << l->GetNext(pos) << "\"\n";
        }
    } else if (auto* d = dynamic_cast<const CDWordArray*>(pOb)) {
        std::cout << " [" << d->GetSize() << "]:";
        for (INT_PTR i = 0; i < d->GetSize(); ++i)
            std::cout << ' ' << d->GetAt(i);
        std::cout << '\n';
    } else if (auto* m = dynamic_cast<const CMapStringToString*>(pOb)) {
        std::cout << " [" << m->GetCount() << "]\n";
        for (POSITION pos = m->GetStartPosition(); pos;) {
            CString key, value;
            m->GetNextAssoc(pos, key, value);
            Indent(depth + 1);
            std::cout << key << " = " << value << '\n';
        }
    } else if (auto* page = dynamic_cast<const CFODataModel*>(pOb)) {
        std::cout << " [" << page->GetShapeCount() << "]\n";
        for (int i = 0; i < page->GetShapeCount(); ++i)
            if (CFODrawShape* pShape = page->GetShapeAt(i))
                PrintPageShape(pShape, depth + 1);
    } else if (auto* o = dynamic_cast<const CObArray*>(pOb)) {
        std::cout << " [" << o->GetSize() << "]\n";
        for (INT_PTR i = 0; i < o->GetSize(); ++i)
            Print(o->GetAt(i), depth + 1);
    } else {
        std::cout << '\n';
    }
}

void Delete(CObject* pOb)
{
    if (auto* o = dynamic_cast<CObArray*>(pOb))
        for (INT_PTR i = 0; i < o->GetSize(); ++i)
            Delete(o->GetAt(i));
    delete pOb;
}

int WriteSample(const char* path)
{
    CStringArray pages;
    pages.Add(u"Invoice");
    pages.Add(u"Remittance slip");
    CMapStringToString settings;
    settings.SetAt(u"PrinterName", u"Office laser");
    settings.SetAt(u"Copies", u"2");
    settings.SetAt(u"Currency", u"\u20AC");
    CDWordArray trays;
    trays.Add(1);
    trays.Add(15);
    CObArray all;
    all.Add(&pages);
    all.Add(&settings);
    all.Add(&trays);
    CString strError;
    if (!FOStoreArchiveFile(CString::FromUtf8(path), [&all](CArchive& ar) { ar << &all; }, FOReleaseFile, &strError)) {
        std::cerr << "archive_dump: cannot write " << strError << '\n';
        return 1;
    }
    return 0;
}

// A template: its pages with their shapes, and the main data source's fields. FALSE when the
// file is no template with a page.
bool DumpTemplate(const char* path)
{
    CExtTabModelManager tmpl;
    if (!tmpl.LoadFromFile(CString::FromUtf8(path)) || tmpl.GetPageCount() == 0)
        return false;
    std::cout << "template " << path << ": " << tmpl.GetPageCount() << " page(s)\n";
    for (int p = 0; p < tmpl.GetPageCount(); ++p) {
        CFOTabPageModel* pPage = tmpl.GetPageAt(p);
        const int nShapes = pPage ? pPage->GetShapeCount() : 0;
        std::cout << "page " << p << " [" << nShapes << "]\n";
        for (int i = 0; i < nShapes; ++i)
            if (CFODrawShape* pShape = pPage->GetShapeAt(i))
                PrintPageShape(pShape, 1);
    }
    if (tmpl.GetFieldCount() > 0) {
        std::cout << "fields:";
        for (int i = 0; i < tmpl.GetFieldCount(); ++i)
            std::cout << ' ' << tmpl.GetFieldName(i);
        std::cout << '\n';
    }
    return true;
}

int Dump(const char* path)
{
    if (DumpTemplate(path))
        return 0;
    int count = 0;
    CString strError;
    const BOOL bRead = FOLoadArchiveFile(
        CString::FromUtf8(path),
        [&count](CArchive& ar) {
            while (ar.GetRemaining() > 0) {
                // An archive holds objects; a null reference where one begins is no archive.
                CObject* pOb = ar.ReadObject(nullptr);
                if (!pOb)
                    AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName,
                                             u"a null reference where an object should begin");
                Print(pOb, 0);
                Delete(pOb);
                ++count;
            }
        },
        FOReleaseFile, &strError, FOEmptyFile::kRefused);
    if (!bRead) {
        std::cerr << "archive_dump: " << strError << '\n';
        return 1;
    }
    std::cout << count << " object(s) read from " << path << '\n';
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    GdiEnsureApplication();
    FORegisterPortShapes();
    FORegisterLinkShapes();
    FORegisterFigureShapes();
    FORegisterLineShapes();
    FORegisterGroupShapes();
    FORegisterCurveShapes();
    if (argc == 3 && std::string(argv[1]) == "--write-sample")
        return WriteSample(argv[2]);
    if (argc == 2)
        return Dump(argv[1]);
    std::cerr << "usage: archive_dump FILE (an archive of objects or a template) | archive_dump --write-sample FILE\n";
    return 2;
}
