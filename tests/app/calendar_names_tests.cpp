// Month and weekday names of the date formats (the amount and date shapes' value formats, and
// the expressions' dates through the default locale) in every language the program offers.
#include "languagedlg.h"

#include "../support/scoped_restore.h"

#include "format/formatsupport.h"
#include "format/pxsubformats.h"

#include <QDate>
#include <QLocale>
#include <QString>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// The locale id of an entry of the language list; the built-in English is US English.
DWORD CnLocaleOfLanguage(int nLanguage) { return nLanguage == CLanguageDlg::kBuiltInLanguage ? 1033u : static_cast<DWORD>(nLanguage); }

std::string CnWritten(DWORD lcid, const char16_t* pszPicture, const QDate& day)
{
    CPXValueDateFormat format;
    format.m_nLocale = static_cast<int>(lcid);
    format.m_strPicture = pszPicture;
    return format.Apply(CString::FromUtf8(day.toString(Qt::ISODate).toStdString())).ToUtf8();
}

TEST(CalendarNames, EveryLanguageOfTheListWritesItsOwnMonthAndDayNames)
{
    // Where a Part-free source says it: the names of March in each language of the list.
    const std::map<DWORD, std::string> kMarch = {
        {1033, "March"}, {2052, "三月"}, {1028, "3月"},   {1040, "marzo"}, {1036, "mars"},  {1034, "marzo"},
        {2070, "março"}, {1025, "مارس"}, {1041, "3月"},   {1031, "März"},  {1049, "март"},
    };
    ASSERT_EQ(CLanguageDlg::GetEntries().size(), kMarch.size());
    ScopedRestore<DWORD> locale(&GetDefaultLocale, &SetDefaultLocale, 1033u);
    for (const CLanguageDlg::Entry& entry : CLanguageDlg::GetEntries()) {
        const DWORD lcid = CnLocaleOfLanguage(entry.nValue);
        SCOPED_TRACE(CString(entry.pszText).ToUtf8());
        const char* pszName = LocaleNameOfId(lcid);
        ASSERT_NE(pszName, nullptr) << lcid;
        const QLocale qt(QString::fromLatin1(pszName));
        ASSERT_NE(qt.language(), QLocale::C) << pszName;
        ASSERT_TRUE(kMarch.count(lcid)) << lcid;
        EXPECT_EQ(CnWritten(lcid, u"MMMM", QDate(2026, 3, 15)), kMarch.at(lcid));
        for (int nMonth = 1; nMonth <= 12; ++nMonth) {
            SCOPED_TRACE(nMonth);
            const QDate day(2026, nMonth, 15);
            // Alone, beside the day's number, short; and the weekday in both lengths.
            EXPECT_EQ(CnWritten(lcid, u"MMMM", day), qt.standaloneMonthName(nMonth).toStdString());
            EXPECT_EQ(CnWritten(lcid, u"d MMMM", day), "15 " + qt.monthName(nMonth).toStdString());
            EXPECT_EQ(CnWritten(lcid, u"MMM", day), qt.standaloneMonthName(nMonth, QLocale::ShortFormat).toStdString());
            EXPECT_EQ(CnWritten(lcid, u"dddd", day), qt.dayName(day.dayOfWeek()).toStdString());
            EXPECT_EQ(CnWritten(lcid, u"ddd", day), qt.dayName(day.dayOfWeek(), QLocale::ShortFormat).toStdString());
            // The user's default (an expression's date) follows the locale start-up set.
            SetDefaultLocale(lcid);
            EXPECT_EQ(CnWritten(1024, u"MMMM", day), CnWritten(lcid, u"MMMM", day));
            SetDefaultLocale(1033);
        }
    }
}

}  // namespace
