/*
 * Finds binary resources by type and name and hands out their bytes or icons made from them. Part
 * turns a type or name argument into text, and Find joins the two into a key and searches the
 * cache, the bytes registered in code, Qt's compiled-in resources and last the folder. A resource
 * handle is a plain pointer to the cached Loaded record, which LockResource and SizeofResource
 * read directly. The folder, the cache and the registered bytes are shared state under g_lock.
 */
#include "resource.h"

#include <QFile>
#include <QIcon>
#include <QImage>

#include <map>
#include <memory>
#include <mutex>

namespace {

struct Loaded {
    QByteArray bytes;
};

std::mutex g_lock;
QString g_folder;

std::map<QString, std::unique_ptr<Loaded>>& Cache()
{
    static std::map<QString, std::unique_ptr<Loaded>> c;
    return c;
}

// Resources the program registered in code; they outlive a change of folder.
std::map<QString, QByteArray>& CodeResources()
{
    static std::map<QString, QByteArray> r;
    return r;
}

// MAKEINTRESOURCE(101) and the text "#101" both give "101". Other text is upper-cased, so "Logo"
// and "LOGO" lead to the same key. Null gives an empty string.
QString Part(LPCTSTR p)
{
    if (!p)
        return QString();
    if (IS_INTRESOURCE(p))
        return QString::number(static_cast<unsigned>(reinterpret_cast<UINT_PTR>(p)));
    QString s = QString::fromUtf16(p);
    if (s.startsWith(u'#'))
        s.remove(0, 1);
    return s.toUpper();
}

Loaded* Find(const QString& type, const QString& name)
{
    const QString key = type + u'/' + name;
    std::lock_guard<std::mutex> hold(g_lock);
    auto it = Cache().find(key);
    if (it != Cache().end())
        return it->second.get();
    if (auto r = CodeResources().find(key); r != CodeResources().end()) {
        auto l = std::make_unique<Loaded>();
        l->bytes = r->second;
        return (Cache()[key] = std::move(l)).get();
    }
    // Type 10 and name 101 try ":/res/10/101" first and "<folder>/10/101" second, so a compiled-in
    // resource hides a file of the same key.
    QStringList paths{QStringLiteral(":/res/") + key};
    if (!g_folder.isEmpty())
        paths << g_folder + u'/' + key;
    for (const QString& p : paths) {
        QFile f(p);
        if (f.open(QIODevice::ReadOnly)) {
            auto l = std::make_unique<Loaded>();
            l->bytes = f.readAll();
            return (Cache()[key] = std::move(l)).get();
        }
    }
    // A miss is not cached, so a resource registered later under this key is still found.
    return nullptr;
}

}  // namespace

void AfxSetResourceFolder(const CString& strFolder)
{
    std::lock_guard<std::mutex> hold(g_lock);
    g_folder = QString::fromUtf16(strFolder.GetString());
    // Keys resolved under the old folder have to be searched again under the new one.
    Cache().clear();
}

HRSRC FindResource(HINSTANCE, LPCTSTR lpName, LPCTSTR lpType) { return Find(Part(lpType), Part(lpName)); }
HGLOBAL LoadResource(HINSTANCE, HRSRC hResInfo) { return hResInfo; }

LPVOID LockResource(HGLOBAL hResData)
{
    auto* l = static_cast<Loaded*>(hResData);
    // The non-const data() detaches from bytes shared with CodeResources, so writing through the
    // pointer leaves the registered copy unchanged. An empty resource gives a non-null pointer and
    // a size of 0.
    return l ? l->bytes.data() : nullptr;
}

DWORD SizeofResource(HINSTANCE, HRSRC hResInfo)
{
    auto* l = static_cast<Loaded*>(hResInfo);
    return l ? static_cast<DWORD>(l->bytes.size()) : 0;
}

HINSTANCE AfxGetResourceHandle() { return nullptr; }

void AfxRegisterResource(LPCTSTR lpType, UINT nID, const void* pData, std::size_t nSize)
{
    const QString type = Part(lpType);
    const QString name = QString::number(nID);
    if (!pData || Find(type, name))
        return;
    // Locked only after Find has returned: Find takes the same mutex, which is not recursive, so
    // holding it earlier would deadlock.
    std::lock_guard<std::mutex> hold(g_lock);
    CodeResources()[type + u'/' + name] = QByteArray(static_cast<const char*>(pData), static_cast<qsizetype>(nSize));
}

HICON AfxLoadNamedIcon(LPCTSTR lpszName)
{
    if (!lpszName)
        return nullptr;
    const QString name = Part(lpszName);
    bool bNumber = false;
    const uint nID = name.toUInt(&bNumber);
    // "#128" and "128" both end up in the numeric cache of AfxLoadIcon; the map below holds names
    // that are not numbers.
    if (bNumber)
        return AfxLoadIcon(nID);
    static std::map<QString, std::unique_ptr<QIcon>> icons;
    auto it = icons.find(name);
    if (it != icons.end())
        return it->second.get();
    Loaded* l = Find(QStringLiteral("ICON"), name);
    if (!l)
        return nullptr;
    const QImage img = QImage::fromData(l->bytes);
    if (img.isNull())
        return nullptr;
    return (icons[name] = std::make_unique<QIcon>(QPixmap::fromImage(img))).get();
}

HICON AfxLoadIcon(UINT nIDResource)
{
    static std::map<UINT, std::unique_ptr<QIcon>> icons;
    auto it = icons.find(nIDResource);
    if (it != icons.end())
        return it->second.get();
    Loaded* l = Find(QStringLiteral("ICON"), QString::number(nIDResource));
    if (!l)
        return nullptr;
    const QImage img = QImage::fromData(l->bytes);
    if (img.isNull())
        return nullptr;
    return (icons[nIDResource] = std::make_unique<QIcon>(QPixmap::fromImage(img))).get();
}
