// JScript on QJSEngine: the engine gets no host objects and no extensions, so scripts reach
// neither files, processes nor the network; every call runs under a watchdog.
#include "jsscanner.h"
#include "scriptengine.h"
#include "scriptwatchdog.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJSEngine>
#include <QJSValue>

#include <algorithm>
#include <cmath>

namespace {

// Both classes hold UTF-16 code units, so the text passes without conversion. The length is given
// explicitly, so the text is not cut at an embedded zero character.
QString ToQ(const CString& s)
{
    return QString(reinterpret_cast<const QChar*>(s.GetString()), s.GetLength());
}

CString FromQ(const QString& s)
{
    return CString(std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<std::size_t>(s.size())));
}

// Scripts are evaluated with an empty file name, so this non-empty one lets SetError tell an error
// raised inside the prelude from one raised in a script.
const char* const kPreludeName = "sandbox";
constexpr qint64 kOleEpochJulianDay = 2415019;  // 1899-12-30

// Caps of the built-ins that make a large string or array in one call, which the interrupt
// cannot stop half-way, and removal of the raw binary buffers.
const char* const kSandboxPrelude = R"JS(
(function (g) {
  var MAXS = 16777216, MAXN = 16777216, R = RangeError;
  ['ArrayBuffer', 'SharedArrayBuffer', 'DataView', 'Atomics', 'Int8Array', 'Uint8Array',
   'Uint8ClampedArray', 'Int16Array', 'Uint16Array', 'Int32Array', 'Uint32Array',
   'Float32Array', 'Float64Array', 'WebAssembly'].forEach(function (n) { delete g[n]; });
  var sp = String.prototype, ap = Array.prototype;
  var rep = sp.repeat, pst = sp.padStart, pen = sp.padEnd, join = ap.join, fill = ap.fill, from = Array.from;
  function def(o, n, f) { Object.defineProperty(o, n, { value: f, writable: true, configurable: true, enumerable: false }); }
  function len(n) { n = Number(n); return n > 0 ? n : 0; }
  def(sp, 'repeat', function repeat(n) {
    if (String(this).length * len(n) > MAXS) throw new R('Invalid string length');
    return rep.call(this, n);
  });
  def(sp, 'padStart', function padStart(n, f) {
    if (len(n) > MAXS) throw new R('Invalid string length');
    return pst.call(this, n, f);
  });
  def(sp, 'padEnd', function padEnd(n, f) {
    if (len(n) > MAXS) throw new R('Invalid string length');
    return pen.call(this, n, f);
  });
  def(ap, 'join', function join2(sep) {
    var n = this.length >>> 0;
    if (n > MAXN) throw new R('Invalid array length');
    var s = sep === undefined ? ',' : String(sep);
    var t = s.length * (n > 0 ? n - 1 : 0);
    for (var i = 0; i < n && t <= MAXS; i++) {
      var e = this[i];
      if (e !== undefined && e !== null) t += String(e).length;
    }
    if (t > MAXS) throw new R('Invalid string length');
    return join.call(this, s);
  });
  def(ap, 'fill', function fill2() {
    if ((this.length >>> 0) > MAXN) throw new R('Invalid array length');
    return fill.apply(this, arguments);
  });
  def(Array, 'from', function from2(a) {
    if (a !== undefined && a !== null && len(a.length) > MAXN) throw new R('Invalid array length');
    return from.apply(this, arguments);
  });
})(this);
(function (f, a) {
  try { return { ok: true, v: f.apply(undefined, a) }; } catch (x) { return { ok: false, e: x }; }
})
)JS";

// One QJSEngine with its global object, which persists between calls: functions added by AddCode
// are there for later Eval and Run calls. AddCode and Eval go through Execute, while Run calls
// through the prelude's helper in m_call. Both routes follow the same order: run under a watchdog,
// clear the interrupt, report a stop if the watchdog fired, and only then look at script errors.
class CJScriptEngine : public CScriptEngine {
public:
    explicit CJScriptEngine(const CScriptLimits& limits) : m_limits(limits)
    {
        // The prelude's value is its last expression, the function that takes f and a, and that
        // becomes m_call. Before that, its first part swaps in wrappers which keep the original
        // built-ins in local variables and check sizes first: 'ab'.repeat(8388608) makes exactly
        // 16777216 characters and passes, one repetition more throws a RangeError. It has to run
        // before any script, or a script could use the unwrapped versions.
        m_call = m_engine.evaluate(QString::fromUtf8(kSandboxPrelude), QString::fromLatin1(kPreludeName));
    }

    bool Ready() const { return m_call.isCallable(); }

    bool AddCode(const CString& code, CScriptErrorInfo& err) override
    {
        QJSValue value;
        if (!Execute(code, value, err))
            return false;
        QJSValue global = m_engine.globalObject();
        // The scanner reads names from the source text, so each is checked against the global
        // object and listed only if it is callable there. A function defined again keeps its first
        // place in m_names and is not listed twice. Code that failed in Execute adds no names.
        for (const std::u16string& name : JsTopLevelFunctionNames(code.str())) {
            const CString n(name);
            if (global.property(ToQ(n)).isCallable() &&
                std::find(m_names.begin(), m_names.end(), n) == m_names.end())
                m_names.push_back(n);
        }
        return true;
    }

    bool Eval(const CString& expr, CScriptVariant& result, CScriptErrorInfo& err) override
    {
        QJSValue value;
        if (!Execute(expr, value, err))
            return false;
        result = ToVariant(value);
        return true;
    }

    bool Run(const CString& name, const std::vector<CScriptVariant>& args, CScriptVariant& result,
             CScriptErrorInfo& err) override
    {
        QJSValue fn = m_engine.globalObject().property(ToQ(name));
        // Checked ahead of the call so that the message carries the requested name, and no
        // watchdog is started for a missing function.
        if (!fn.isCallable()) {
            err.Set(CString(u"TypeError: '") + name + u"' is not a function", CString(), 0);
            return false;
        }
        QJSValue list = m_engine.newArray(static_cast<uint>(args.size()));
        for (std::size_t i = 0; i < args.size(); ++i)
            list.setProperty(static_cast<quint32>(i), FromVariant(args[i]));
        QJSValue outcome;
        CScriptWatchdog::Reason reason;
        {
            // The inner scope ends the watchdog before the flag is cleared below; one still active
            // could set the interrupt again and spoil the next call. The reason is read after
            // Finish, while the object still exists.
            CScriptWatchdog dog(m_limits.nTimeLimitMs, m_limits.nMemoryLimitBytes, [this] { m_engine.setInterrupted(true); });
            outcome = m_call.call({fn, list});
            dog.Finish();
            reason = dog.Fired();
        }
        // The flag stays set until cleared, and while it is set the engine refuses to run
        // anything. It is cleared even when the watchdog did not fire.
        m_engine.setInterrupted(false);
        // Comes before the error checks because an interrupted call also comes back as an error,
        // which would otherwise be reported as the script's own.
        if (reason != CScriptWatchdog::none) {
            SetStopped(reason, err);
            return false;
        }
        // The helper catches what the function throws, so an error here arose outside its try
        // block.
        if (outcome.isError()) {
            SetError(outcome, CString(), err);
            return false;
        }
        // The ok flag separates a thrown value from a returned one: throw 5 and return 5 would
        // look alike in a bare result.
        if (!outcome.property(QStringLiteral("ok")).toBool()) {
            SetError(outcome.property(QStringLiteral("e")), CString(), err);
            return false;
        }
        result = ToVariant(outcome.property(QStringLiteral("v")));
        return true;
    }

    std::vector<CString> GetProcedureNames() const override { return m_names; }

private:
    bool Execute(const CString& code, QJSValue& value, CScriptErrorInfo& err)
    {
        QStringList trace;
        CScriptWatchdog::Reason reason;
        {
            CScriptWatchdog dog(m_limits.nTimeLimitMs, m_limits.nMemoryLimitBytes, [this] { m_engine.setInterrupted(true); });
            // A filled trace marks an exception even when the thrown value is no Error object, as
            // in throw 5, where value is simply the number 5. Line numbers start at 1, as
            // ScriptSourceLine expects.
            value = m_engine.evaluate(ToQ(code), QString(), 1, &trace);
            dog.Finish();
            reason = dog.Fired();
        }
        m_engine.setInterrupted(false);
        if (reason != CScriptWatchdog::none) {
            SetStopped(reason, err);
            return false;
        }
        if (value.isError() || !trace.isEmpty()) {
            SetError(value, code, err);
            return false;
        }
        return true;
    }

    void SetStopped(CScriptWatchdog::Reason reason, CScriptErrorInfo& err) const
    {
        CString text;
        if (reason == CScriptWatchdog::timeLimit)
            text.Format(u"Script stopped: it ran longer than %d ms", m_limits.nTimeLimitMs);
        else
            text = u"Script stopped: it used too much memory";
        err.Set(text, CString(), 0);
        err.bStopped = true;
    }

    // Callers pass the source as code when they have it; Run has only a function name and passes
    // an empty string, so its errors carry no source line.
    static void SetError(const QJSValue& e, const CString& code, CScriptErrorInfo& err)
    {
        if (!e.isError()) {
            err.Set(CString(u"Exception thrown and not caught: ") + FromQ(e.toString()), CString(), 0);
            return;
        }
        const CString name = FromQ(e.property(QStringLiteral("name")).toString());
        int line = e.property(QStringLiteral("lineNumber")).toInt();
        if (!e.property(QStringLiteral("fileName")).toString().isEmpty()) {
            // Raised by a wrapper of the sandbox: the line is that of the script's innermost frame.
            line = 0;
            const QStringList frames = e.property(QStringLiteral("stack")).toString().split(QLatin1Char('\n'));
            for (const QString& frame : frames) {
                const qsizetype at = frame.lastIndexOf(QLatin1String("@:"));
                if (at >= 0) {
                    line = frame.mid(at + 2).toInt();
                    break;
                }
            }
        }
        CString text;
        if (name == u"SyntaxError" && !code.IsEmpty())
            text = ScriptSourceLine(code, line);
        err.Set(FromQ(e.toString()), text, line);
    }

    static CScriptVariant ToVariant(const QJSValue& v)
    {
        if (v.isBool())
            return CScriptVariant::FromBool(v.toBool());
        if (v.isNumber()) {
            const double d = v.toNumber();
            // JavaScript has one number type, so whole values within 32 bits become a long and the
            // rest a double: 3.0 gives long 3, while 2.5, 2147483648 and NaN stay doubles.
            if (std::isfinite(d) && d == std::trunc(d) && d >= -2147483648.0 && d <= 2147483647.0)
                return CScriptVariant::FromLong(static_cast<LONG>(d));
            return CScriptVariant::FromDouble(d);
        }
        if (v.isString())
            return CScriptVariant::FromText(FromQ(v.toString()));
        if (v.isUndefined())
            return CScriptVariant();
        if (v.isNull())
            return CScriptVariant::Null();
        if (v.isDate()) {
            const QDateTime dt = v.toDateTime().toLocalTime();
            const double days = static_cast<double>(dt.date().toJulianDay() - kOleEpochJulianDay);
            const double secs = dt.time().msecsSinceStartOfDay() / 1000.0;
            // An OLE date counts days from 1899-12-30, and its fraction is the time of day even
            // when the day is negative, so the time is subtracted there. 1900-01-01 06:00 gives
            // 2.25; 1899-12-29 06:00 gives -1.25.
            return CScriptVariant::FromDate(days >= 0 ? days + secs / 86400.0 : days - secs / 86400.0);
        }
        return CScriptVariant::FromText(FromQ(v.toString()));
    }

    QJSValue FromVariant(const CScriptVariant& v)
    {
        switch (v.vt) {
        case CScriptVariant::VT_NULL:
            return QJSValue(QJSValue::NullValue);
        case CScriptVariant::VT_I4:
            return QJSValue(static_cast<int>(v.lVal));
        case CScriptVariant::VT_R8:
            return QJSValue(v.dblVal);
        case CScriptVariant::VT_BOOL:
            return QJSValue(v.boolVal);
        case CScriptVariant::VT_BSTR:
            return QJSValue(ToQ(v.bstrVal));
        // Dates are not symmetrical: a script's Date comes out as a date variant, but a date
        // argument goes in as text. If it cannot be put into text the script sees undefined.
        case CScriptVariant::VT_DATE: {
            CString text;
            return v.ChangeToText(text) ? QJSValue(ToQ(text)) : QJSValue();
        }
        default:
            return QJSValue(QJSValue::UndefinedValue);
        }
    }

    CScriptLimits m_limits;
    QJSEngine m_engine;
    // Declared after m_engine, so it is destroyed first, while the engine it refers to still
    // exists.
    QJSValue m_call;
    std::vector<CString> m_names;
};

}  // namespace

std::unique_ptr<CScriptEngine> CreateInProcessJScriptEngine(const CScriptLimits& limits, CScriptErrorInfo& err)
{
    // QJSEngine cannot be made before the application object.
    if (QCoreApplication::instance() == nullptr) {
        err.Set(CString(u"The JScript engine is not available: no application object"), CString(), 0);
        return nullptr;
    }
    auto engine = std::make_unique<CJScriptEngine>(limits);
    // A prelude that failed to evaluate leaves m_call uncallable. Such an engine is discarded
    // here, so no script ever runs without the size caps.
    if (!engine->Ready()) {
        err.Set(CString(u"The JScript engine could not be prepared"), CString(), 0);
        return nullptr;
    }
    return engine;
}

// Lines count from 1, and a line below 1 or past the end gives an empty string, as an empty line
// does.
CString ScriptSourceLine(const CString& code, int nLine)
{
    if (nLine < 1)
        return CString();
    const std::u16string& s = code.str();
    std::size_t start = 0;
    for (int line = 1; line < nLine; ++line) {
        const std::size_t br = s.find_first_of(u"\r\n", start);
        if (br == std::u16string::npos)
            return CString();
        start = br + ((s[br] == u'\r' && br + 1 < s.size() && s[br + 1] == u'\n') ? 2 : 1);
    }
    const std::size_t end = s.find_first_of(u"\r\n", start);
    return CString(s.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start));
}
