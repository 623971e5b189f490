// Prints a template (its settings, pages and their shapes; a plain one or one of the template
// library) or the objects of an archive;
// --write-sample FILE writes the bundled sample archive.
#include "afx.h"
#include "barcode/pxbarcodeshapeex.h"
#include "barcode/pxbarcodesymbology.h"
#include "vdp/fopbarcodeshape.h"
#include "support/foglobals.h"
#include "manager/extabmodelmanager.h"
#include "page/extabbinding.h"
#include "page/extabmodel.h"
#include "property/fopropids.h"
#include "public/vdpsource.h"
#include "figures/forectshape.h"
#include "lines/fopathshape.h"
#include "links/fobeziershapes.h"
#include "links/folinkshape.h"
#include "page/foarchivefile.h"
#include "page/fodatamodel.h"
#include "ports/fogroupshape.h"
#include "ports/foportshape.h"
#include "shape/fodrawportsshape.h"
#include "templatefile.h"

#include <cstdio>
#include <iostream>
#include <string>

namespace {

void Print(const CObject* pOb, int depth);

// Two spaces a level, so depth 3 starts at column six.
void Indent(int depth) { std::cout << std::string(static_cast<std::size_t>(depth) * 2, ' '); }

// A shape of a page: its class and number, the links listed at each of its ports, and for a
// link the shape and port numbers of its ends (-1 for a free end).
void PrintPageShape(CFODrawShape* pShape, int depth)
{
    Indent(depth);
    std::cout << pShape->GetRuntimeClass()->m_lpszClassName << " #" << pShape->GetObjectNumber();
    if (FOLinkOps* pLink = FOAsLink(pShape)) {
        // Preset to -1, the value printed for a free end: a link from port 0 of shape 4 to nowhere
        // reads "ends 4.0 -> -1.-1".
        int nStartShape = -1, nEndShape = -1, nStartPort = -1, nEndPort = -1;
        pLink->GetEndNumbers(nStartShape, nEndShape, nStartPort, nEndPort);
        std::cout << " ends " << nStartShape << '.' << nStartPort << " -> " << nEndShape << '.' << nEndPort;
    }
    std::cout << '\n';
    // Only shapes that own ports get these lines. A number for which FOAsPort finds no port is
    // still listed, with 0 links.
    if (auto* pOwner = dynamic_cast<CFODrawPortsShape*>(pShape))
        for (int i = 0; i < pOwner->GetPortCount(); ++i) {
            FOPortOps* pPort = FOAsPort(pOwner->PortFromNumber(i));
            Indent(depth + 1);
            std::cout << "port " << i << ": " << (pPort ? pPort->GetLinkCount() : 0) << " link(s)\n";
        }
}

// Prints one object by testing its class in turn. The class name is written without a line end, so
// each branch must finish the line itself. A class that no branch knows shows its name alone.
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
        // GetNext returns the current string and moves pos on, so it must be called exactly once a
        // pass. The loop ends when pos becomes null.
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
        // Entries come out in the map's own order, which need not be the order in which they were
        // added.
        for (POSITION pos = m->GetStartPosition(); pos;) {
            CString key, value;
            m->GetNextAssoc(pos, key, value);
            Indent(depth + 1);
            std::cout << key << " = " << value << '\n';
        }
    } else if (auto* page = dynamic_cast<const CFODataModel*>(pOb)) {
        std::cout << " [" << page->GetShapeCount() << "]\n";
        // The heading gives the page's full shape count, while null entries are passed over, so
        // fewer shapes than that may follow.
        for (int i = 0; i < page->GetShapeCount(); ++i)
            if (CFODrawShape* pShape = page->GetShapeAt(i))
                PrintPageShape(pShape, depth + 1);
    } else if (auto* o = dynamic_cast<const CObArray*>(pOb)) {
        std::cout << " [" << o->GetSize() << "]\n";
        // Members print one level deeper through Print itself, so nested arrays unfold and a null
        // member shows as "(null)".
        for (INT_PTR i = 0; i < o->GetSize(); ++i)
            Print(o->GetAt(i), depth + 1);
    } else {
        std::cout << '\n';
    }
}

// Frees an object read from an archive. A CObArray does not delete what it points to, so members
// go first, at any depth, and then the array. Null members do no harm, as deleting null does
// nothing. Pass only heap objects that nothing else will delete.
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
    // The outer array holds only pointers to the locals above, so they must live until the archive
    // is stored. They are on the stack and must not be given to Delete.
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

// "field Name", "variable X", ... for a bound shape, empty for a literal text.
std::string BindingOf(CFODrawShape* pShape)
{
    // A binding without a name gives an empty text, so PrintTemplate shows the shape as unbound.
    // User information and preset bindings do not pass through here and always give some text.
    const auto named = [](const char* pszKind, const CString& strName) {
        return strName.IsEmpty() ? std::string() : pszKind + strName.ToUtf8();
    };
    switch (GetShapePropInt(pShape, P_ID_EXT_BIND_DATA, kBindLiteral)) {
    case kBindField:
        return named("field ", GetShapePropText(pShape, P_ID_BIND_FIELD));
    case kBindVariable:
        return named("variable ", GetShapePropText(pShape, P_ID_BIND_VARIABLE));
    case kBindUserInfo:
        return "user information " + std::to_string(GetShapePropInt(pShape, P_ID_BIND_USERINFO));
    case kBindPreset:
        return "preset " + GetShapePropText(pShape, P_ID_BIND_PRESET_TABLE).ToUtf8() + "." +
               GetShapePropText(pShape, P_ID_BIND_PRESET_FIELD).ToUtf8();
    case kBindShare:
        return named("shared value ", GetShapePropText(pShape, P_ID_BIND_SHARE_NAME));
    default:
        return std::string();
    }
}

// The four numbers are edges, not a position and a size: left 10, top 20, right 110, bottom 70
// prints "(10, 20, 110, 70)" for a box 100 wide and 50 high.
std::string RectText(const CRect& r)
{
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
}

void PrintTemplate(CExtTabModelManager& tmpl)
{
    const CPXTemplateProperty& prop = tmpl.GetTemplateProperty();
    std::cout << "template version " << prop.m_fVersion << '\n';
    std::cout << "title \"" << prop.DocTitle << "\"\n";
    std::cout << "records per sheet " << prop.RecordsPerSheet << '\n';
    // The data line appears only when the template has a main source.
    if (const CLNVDPSource* pSource = tmpl.GetSourceManager().GetMainVDPSource())
        std::cout << "data " << pSource->GetDataBase().strDbPath << '\n';
    std::cout << "pages [" << tmpl.GetPageCount() << "]\n";
    for (int i = 0; i < tmpl.GetPageCount(); ++i) {
        CExtTabModel* pPage = tmpl.GetTemplatePage(i);
        if (!pPage)
            continue;
        std::cout << "  page \"" << pPage->GetCaption() << "\" canvas " << RectText(pPage->GetCanvasRect()) << " ["
                  << pPage->GetShapeCount() << "]\n";
        for (int j = 0; j < pPage->GetShapeCount(); ++j) {
            CFODrawShape* pShape = pPage->GetShapeAt(j);
            if (!pShape)
                continue;
            CString strName, strCaption;
            pShape->GetPropString(strName, P_ID_NAME);
            pShape->GetCaption(strCaption);
            std::cout << "    " << pShape->GetRuntimeClass()->m_lpszClassName << " \"" << strName << "\" "
                      << RectText(pShape->GetBoundRect());
            if (!strCaption.IsEmpty())
                std::cout << " caption \"" << strCaption << '"';
            // Worked out before the barcode branches because they need it: a barcode's own value
            // is printed only when no binding is shown, and the binding itself is added after
            // them.
            const std::string strBinding = BindingOf(pShape);
            // The two barcode classes keep their symbology in different places: this one in its
            // renderer, the other as a catalogue number.
            if (auto* pBarcode = dynamic_cast<CPXBarcodeShapeEx*>(pShape)) {
                const int nId = pBarcode->GetRenderer().GetSymbologyId();
                std::cout << " symbology " << nId << " \"" << FindSymbologyInfo(nId).m_strName << '"';
                if (strBinding.empty())
                    std::cout << " value \"" << pBarcode->GetRenderer().GetData() << '"';
            } else if (auto* pOwn = dynamic_cast<CFOPBarcodeShape*>(pShape)) {
                std::cout << " own symbology " << pOwn->GetCatalogId();
                // A number that the catalogue does not list is printed without a name.
                for (const FOIdText& entry : GetSymbologyCatalogue())
                    if (entry.nId == pOwn->GetCatalogId())
                        std::cout << " \"" << entry.strText << '"';
                if (strBinding.empty())
                    std::cout << " value \"" << pOwn->GetBarcodeText() << '"';
            }
            if (!strBinding.empty())
                std::cout << " bound to " << strBinding;
            std::cout << '\n';
        }
    }
}

// A template is read as the template manager reads it; answers FALSE, printing nothing, when
// the file is no template, with the reader's message.
BOOL DumpTemplate(const char* path, CString& strError)
{
    CExtTabModelManager tmpl;
    if (!LoadTemplateFile(tmpl, CString::FromUtf8(path), strError))
        return FALSE;
    // A file that loads but yields no page counts as no template, so Dump goes on to try it as an
    // archive.
    if (tmpl.GetPageCount() == 0) {
        strError = CString::FromUtf8(path) + u": no page";
        return FALSE;
    }
    PrintTemplate(tmpl);
    return TRUE;
}

int Dump(const char* path)
{
    CString strTemplateError;
    // The template reader goes first, and its message is kept. If the archive reader fails as
    // well, both reasons are printed, since the file may have been meant as either kind.
    if (DumpTemplate(path, strTemplateError))
        return 0;
    int count = 0;
    CString strError;
    const BOOL bRead = FOLoadArchiveFile(
        CString::FromUtf8(path),
        [&count](CArchive& ar) {
            // Objects follow one another with no count in front, so reading goes on until no bytes
            // remain.
            while (ar.GetRemaining() > 0) {
                // An archive holds objects; a null reference where one begins is no archive.
                CObject* pOb = ar.ReadObject(nullptr);
                if (!pOb)
                    AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName,
                                             u"a null reference where an object should begin");
                // Each object is printed as soon as it is read and then freed. When a later one
                // fails, those before it are already on the output although the program answers 1.
                Print(pOb, 0);
                Delete(pOb);
                // Only outermost objects are counted: an array with three members adds 1, not 4.
                ++count;
            }
        },
        FOReleaseFile, &strError, FOEmptyFile::kRefused);
    if (!bRead) {
        std::cerr << "archive_dump: " << strError << '\n'
                  << "archive_dump: read as a template: " << strTemplateError << '\n';
        return 1;
    }
    std::cout << count << " object(s) read from " << path << '\n';
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // Shape classes are registered before any file is opened, ahead of the reading that may have
    // to create them.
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
    // Exit status 2 means wrong arguments, 1 a file that could not be read or written, and 0
    // success.
    std::cerr << "usage: archive_dump FILE | archive_dump --write-sample FILE\n";
    return 2;
}
