#pragma once
// Template passwords: their stored form and the prompt that asks for one.
#include "cstring.h"

// The stored form of a password: 40 upper-case hexadecimal digits of a SHA-1 digest. The
// digested message is cut from the UTF-16LE bytes: chunk i starts at byte 64 x i and is 32
// bytes long, the last one L mod 32 bytes when that is not 0 (L the character count). Stored
// templates depend on this form, so only the first L bytes of a short password count: it is a
// lock of the program, not encryption.
CString Sha1Hex(const CString& strText);
// TRUE when the text is 40 hexadecimal digits.
BOOL IsPasswordDigest(const CString& strText);

// The two password questions (the values are their dialogs' resource ids).
enum : UINT {
    kPasswordPromptPermit = 28246,
    kPasswordPromptOpen = 29320,
};

// What the password checks ask of the user interface. A question without a prompt counts as
// Cancel; a message without a box is dropped. Typed passwords are handed back to the caller
// only, never written to a file or a log.
struct TemplatePromptHooks {
    // Asks for a password; TRUE on OK with the typed text.
    BOOL (*pfnAskPassword)(UINT nPrompt, CString& strTyped) = nullptr;
    // Shows a message box; nType holds the MB_ style bits.
    int (*pfnMessageBox)(const CString& strText, UINT nType) = nullptr;
};
TemplatePromptHooks& TheTemplatePromptHooks();
