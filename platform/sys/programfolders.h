#pragma once
// Where the programs keep their files, and the small file chores many parts share.
//
// Two roots: the installation folder (the folder of the running program, or the one set with
// SetModuleFolder) and the common data folder ($XDG_DATA_HOME/Corvane Software/<program>/, or
// the data root set with SetDataRoot in place of $XDG_DATA_HOME). Folder functions answer
// paths with a trailing '/' (except GetModuleFolder and GetDesktopFolder) and create the
// folder when it is missing; a creation failure is not reported (later file operations fail).
// A name that would leave the folder it is joined to (an absolute path, a drive, "..") is
// refused: the function then answers an empty text.
#include "cstring.h"

class CStringArray;
class COleDateTime;

// In place of $XDG_DATA_HOME; empty restores it.
void SetDataRoot(const CString& strFolder);
// The program's folder name in the data area: "Pellarion" unless set.
void SetProgramDataName(const CString& strName);
CString GetProgramDataName();
// In place of the running program's folder; empty restores it.
void SetModuleFolder(const CString& strFolder);

CString GetDesktopFolder();
CString GetProgramDataFolder();
// The maker's folder that holds every program's data folder ($XDG_DATA_HOME/Corvane Software/).
CString GetCommonDataFolder();
CString GetDataSubFolder(const CString& strName);
CString GetConfigFilePath(const CString& strFile);
CString GetHistoryFilePath(const CString& strFile);
CString GetSamplesFolder();
CString GetPresetDataFolder();
CString GetGraphicsFolder();
CString GetTemplateFolder();
CString GetModuleFolder();
CString GetInstallSubFolder(const CString& strName);
CString GetDocumentFilePath(const CString& strFile);
CString GetInstallConfigFilePath(const CString& strFile);
// The resource library of a language (2052 and 1028 for Chinese, 1040 for Italian) in the
// installation sub-folder named by that code, when the file is there; else an empty text.
CString GetLanguageLibraryPath(int nLanguage, const CString& strLibraryFile);
// The file in the "Document" folder when it exists, else that folder's "help.chm".
CString GetHelpFilePath(const CString& strFile);

// Paths: '/' and '\\' both separate.
// The path up to and including its last separator, doubled separators made single; "" when
// it has none.
CString GetFolderFromPath(const CString& strPath);
// The part after the last separator (the whole path when it has none).
CString GetFileNameFromPath(const CString& strPath);
// From the last '.' on, the dot included (the whole text when it has no dot).
CString GetFileExtension(const CString& strName);
// Each of \ / : * ? " < > | replaced by '-'.
CString MakeSafeFileName(const CString& strText);
// "-(%Y-%m-%d-%H-%M-%S)" of the local time inserted before the last '.' (in front when none).
CString InsertTimeStamp(const CString& strName);
CString InsertTimeStamp(const CString& strName, const COleDateTime& when);

// TRUE when the path is not empty and names an existing file or folder.
BOOL FileExists(const CString& strPath);
BOOL PathExists(const CString& strPath);
// Creates one missing folder level; TRUE when the path exists afterwards.
BOOL EnsureFolderExists(const CString& strPath);
// TRUE when the file does not exist or was deleted.
BOOL DeleteFileIfExists(const CString& strPath);
// Deletes the folder with everything in it. Links found inside are removed, never followed.
BOOL DeleteFolderTree(const CString& strFolder);
// Moves a processed data file into the archive folder (mode 1) or the error folder (any other
// mode), created when missing, under its name with the time stamp inserted; when that name is
// taken, "-(01)", "-(02)" ... goes before its last '.' until a name is free, so no file is
// replaced. FALSE when the file is missing, either folder text is empty, or the move fails.
BOOL MoveProcessedFile(const CString& strDataFile, int nMode, const CString& strArchiveFolder,
                       const CString& strErrorFolder);
// The file a template links to: the stored path when it is absolute and exists, else the
// stored path below the template's folder, else its file name in the extra folder, the
// template's folder, the template's picture sub-folders and the data folder's ones. A stored
// path that would leave the template's folder is not taken. "" when nothing is found.
CString ResolveLinkedFilePath(const CString& strTemplatePath, const CStringArray& arFolderNames,
                              const CString& strStoredPath, const CString& strExtraFolder);

// Opens a help file of the "Document" folder: a file other than ".chm" with the desktop; a
// ".chm" topic beginning with "::" through the help viewer; else the topic's file, or the help
// file itself when there is no topic.
void OpenHelp(const CString& strHelpFile, const CString& strWindowTitle, const CString& strTopic);
inline void OpenHelpFile(const CString& strHelpFile, const CString& strWindowTitle, const CString& strTopic)
{
    OpenHelp(strHelpFile, strWindowTitle, strTopic);
}
