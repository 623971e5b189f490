#pragma once
// The folder chooser of the output and monitored folders: a folder tree with an edit box in
// which a path can also be typed. The typed or picked path is checked; a missing folder is
// created, level by level, after the user agrees.
#include "cstring.h"
#include "uitypes.h"

class CWnd;

class CFolderBrowser {
public:
    static constexpr UINT kTreeID = 14145;
    static constexpr UINT kStatusID = 14147;
    static constexpr UINT kEditID = 14148;
    static constexpr int kMaxPath = 260;

    // Null caption: the window keeps its own; null initial folder: the current directory.
    CFolderBrowser(LPCTSTR lpszCaption, LPCTSTR lpszPrompt, LPCTSTR lpszInitialFolder, CWnd* pParent);
    ~CFolderBrowser();
    CFolderBrowser(const CFolderBrowser&) = delete;
    CFolderBrowser& operator=(const CFolderBrowser&) = delete;

    // 1 when a folder was accepted, -1 otherwise.
    INT_PTR DoModal();
    // The chosen folder, ending with "/" when not empty.
    CString GetFolderPath() const;

    // 0 valid, 1 invalid, 2 cannot be created. A path is absolute, holds no NUL, and each of
    // its components is a valid name; a single trailing "/" is dropped. Creating makes every
    // missing level in order.
    static int CheckFolderPath(const CString& strPath, BOOL bCreate);
    // Not empty, no blank or "." at either end, no '/' and no NUL.
    static BOOL IsValidFolderName(const CString& strName);
    // The OK step: 0 when the folder can be used. The messages of an invalid path, of a missing
    // folder (answered No: -1) and of a failed creation are shown here.
    static int ValidateAndCreate(const CString& strPath);

    // Used by the browse window.
    const CString& GetCaption() const { return m_strCaption; }
    const CString& GetPrompt() const { return m_strPrompt; }
    const CString& GetInitialFolder() const { return m_strInitial; }
    void SetChosenFolder(const CString& strFolder) { m_strFolder = strFolder.Left(kMaxPath); }
    void SetAccepted(BOOL bAccepted) { m_bAccepted = bAccepted; }

private:
    CString m_strCaption;
    CString m_strPrompt;
    CString m_strInitial;
    CString m_strFolder;
    CWnd* m_pParent;
    BOOL m_bAccepted = FALSE;
};
