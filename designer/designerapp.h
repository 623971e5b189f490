#pragma once
// The template designer: opens the template named on its command line (blanks written as
// "*"), or one handed over on its channel by the processor, lets the user change it and saves
// it to the same file.
#include "winapp.h"

#include <memory>
#include <vector>

class CCopyDataChannel;
class CMultiDocTemplate;

class CDesignerApp : public CWinApp {
public:
    // The designer's channel, on which a running designer takes a path.
    static constexpr const char16_t* kChannelName = u"Kandrelio";
    static constexpr const char16_t* kRegistryKey = u"Corvane Software";
    // The argument that asks for a new template (a program started with no argument could
    // not be told from a document to open).
    static constexpr const char16_t* kNewArgument = u"--new";

    CDesignerApp();
    ~CDesignerApp() override;

    // The command line's arguments after the program name.
    void SetArguments(std::vector<CString> arguments) { m_arguments = std::move(arguments); }
    BOOL InitInstance() override;
    int ExitInstance() override;
    void OnFileOpen() override;
    // An open template's window comes forward; another is opened. bReadAgain (a path sent by
    // the processor): an open template is read again from its file, after a question when it
    // has changes here.
    CDocument* OpenTemplate(const CString& strPath, BOOL bReadAgain = FALSE);
    // File > Open of a shape file (".sid"): its shapes added to the page in view, as Open Append
    // adds them (to a new template when none is open).
    BOOL AppendShapeFile(const CString& strPath);

    // TRUE when a running designer took the path instead.
    BOOL m_bSecondInstance = FALSE;

protected:
    DECLARE_MESSAGE_MAP()

private:
    std::vector<CString> m_arguments;
    std::unique_ptr<CCopyDataChannel> m_pChannel;
    CMultiDocTemplate* m_pDocTemplate = nullptr;
};

// The path of a command-line argument: '*' stands for a blank.
CString DesignerArgumentPath(const CString& strArgument);
