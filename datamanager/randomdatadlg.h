#pragma once
// The random number generator: named option sets ("Random/<name>.xml"), batches of codes made of
// a number part in the base of the set's characters and a suffix of distinct characters, the
// preview grid and the saved text file; and the options dialog that creates and shows the sets.
#include "grid.h"
#include "rknormaldialog.h"

#include <cstdint>
#include <functional>
#include <vector>

struct RandomOptions {
    CString strName;
    int nTotal = 1000;
    int nPerBatch = 100;
    int nLength = 8;
    CString strChars = u"0123456789";
};

// The folder of the option files (the data folder's "Random").
CString GetRandomOptionsFolder();
// Reads "Random/<name>.xml" into the set (a missing number reads as 0); FALSE, the set unchanged,
// when the file cannot be loaded.
BOOL LoadRandomOptions(const CString& strName, RandomOptions& set);
BOOL SaveRandomOptions(const RandomOptions& set);
// The names of the option files, in the order found.
std::vector<CString> ListRandomOptionSets();

// One batch of codes.
class CRandomCodes {
public:
    using Picker = std::function<std::uint64_t(std::uint64_t nBound)>;
    // Totals above this count as this much.
    static constexpr std::uint64_t kCountCap = 1ull << 62;

    // "" when the set can make codes, else the message that refuses it.
    static CString CheckOptions(const RandomOptions& set);
    // The distance between the numbers of a batch: never below the number of batches, so the
    // batches of a series share no number.
    static long long Stride(long long nTotal, long long nPerBatch);
    // Makes batch nBatch (0-based) of the set, shuffled with the picker (a uniform value below
    // its bound; the kernel's cryptographic generator by default). "" or the refusal.
    CString Generate(const RandomOptions& set, int nBatch, const Picker& pick = {});

    // The number written in base R with the set's characters, W places.
    CString NumberPart(long long nValue) const;
    // prefix + number part of row i + suffix entry (i mod K) + suffix text.
    CString CodeOf(int nRow, const CString& strPrefix, const CString& strSuffix) const;
    int GetCount() const { return static_cast<int>(m_numbers.size()); }

    // The selections (or, when bArrange, their arrangements in lexicographic order) of S of the
    // characters, in the order of the mark vector; at most nMax entries.
    static std::vector<CString> EnumerateSuffixes(const CString& strChars, int nS, bool bArrange, std::size_t nMax);
    // "<b>  " and one "万" per 10,000 taken out (b kept at most 100,000).
    static CString CapacityText(int nChars, int nLength);

    std::vector<long long> m_numbers;
    int m_nWidth = 0;
    int m_nBase = 0;
    int m_nSuffix = 0;
    std::uint64_t m_nArrangements = 0;
    std::uint64_t m_nSelections = 0;
    bool m_bArrange = false;
    std::vector<CString> m_suffixes;
    CString m_strChars;
};

class CRandomDataDlg : public CRKNormalDialog {
public:
    enum { IDD = 77 };
    enum : UINT {
        IDC_RD_PREFIX = 1017,
        IDC_RD_SUFFIX = 1018,
        IDC_RD_PROGRAM = 1024,
        IDC_RD_PREVIEW = 1027,
        IDC_RD_GENERATE = 1029,
        IDC_RD_LOG = 1030,
        IDC_RD_OPTIONS = 1031,
        IDC_RD_BATCH = 1033,
        IDC_RD_SAVE = 1034,
        IDC_RD_CHECK = 1035,
        IDC_RD_NEW = 1036,
    };
    static constexpr COLORREF kBandColour = RGB(225, 225, 225);

    explicit CRandomDataDlg(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Asks to keep unsaved codes first.
    void OnOK() override;
    // The question of OnOK for a user of the language (2052 reads it in Chinese alone).
    static CString KeepCodesQuestion(int nLanguage);

    void OnGenerate();
    void OnProgramChanged();
    void OnShowOptions();
    void OnNewOptions();
    void OnCheckData();
    // TRUE when nothing is left unsaved afterwards.
    BOOL SaveCodes();
    // Writes the batch's file: "The-%02d-Batch" and one code per line, CR LF, ANSI code page.
    // Replaced whole; FALSE with the reason in pReason.
    BOOL WriteCodes(const CString& strPath, CString* pReason = nullptr) const;
    static BOOL WriteCodes(const CString& strPath, const CRandomCodes& codes, int nBatch, const CString& strPrefix,
                           const CString& strSuffix, CString* pReason);
    void FillProgramList(const CString& strSelect = CString());
    void AppendLog(const CString& strText);
    // The log with the line added: cut to its last 512 characters when over 1,024.
    static CString AppendLogText(const CString& strLog, const CString& strText);

    CString GetCellText(int nRow, int nCol) const;
    CGridCtrl& GetGrid() { return m_grid; }
    const CRandomCodes& GetCodes() const { return m_codes; }
    // The picker of the next generations (tests).
    void SetPicker(CRandomCodes::Picker pick) { m_pick = std::move(pick); }

    RandomOptions m_options;
    int m_nBatch = -1;
    CString m_strPrefix;
    CString m_strSuffix;
    CString m_strSavedPath;
    BOOL m_bUnsaved = FALSE;

private:
    CRandomCodes m_codes;
    bool m_bGenerated = false;
    CGridCtrl m_grid;
    CRandomCodes::Picker m_pick;

    DECLARE_MESSAGE_MAP()
};

class CRandomOptionsDlg : public CRKNormalDialog {
public:
    enum { IDD = 78 };
    enum : UINT {
        IDC_RO_TOTAL = 1020,
        IDC_RO_PERBATCH = 1023,
        IDC_RO_NAME = 1024,
        IDC_RO_CHARS = 1025,
        IDC_RO_LENGTH = 1026,
        IDC_RO_CAPACITY = 1028,
        IDC_RO_CHECK = 1029,
    };
    static constexpr const char16_t* kTooFewText =
        u"您选择的【数据长度】和【可用字符】数量，不足以产生足够的随机数!";
    static constexpr const char16_t* kNotMultipleText = u"随机数的【总量】必须是【每次生成量】的整数倍!";

    // An empty name makes a new set; a name shows that set.
    explicit CRandomOptionsDlg(const CString& strName, CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCheck();
    void UpdateCapacityText();
    void LoadNamedOptions();
    // The checks in order; at the first failure FALSE with the control to focus (0: none) and
    // the message to show (empty: none).
    static BOOL Validate(const RandomOptions& set, const std::vector<CString>& existing, UINT& nFocus,
                         CString& strMessage);

    RandomOptions m_options;

private:
    // FALSE when a check failed (its focus or message done).
    BOOL CheckAll();
    CString m_strGivenName;

    DECLARE_MESSAGE_MAP()
};
