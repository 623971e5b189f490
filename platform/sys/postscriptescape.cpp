#include "postscriptescape.h"

#include "codepage.h"

#include <cstring>

BOOL PackPostScriptPassThrough(const CString& strText, std::vector<BYTE>& buffer)
{
    buffer.clear();
    if (strText.IsEmpty())
        return FALSE;
    std::string data;
    if (!WideToMultiByteString(CP_ACP, strText, data) || data.size() > 4096 - 2)
        return FALSE;
    buffer.assign(4096, 0);
    buffer[0] = static_cast<BYTE>(data.size() & 0xFF);
    buffer[1] = static_cast<BYTE>(data.size() >> 8);
    std::memcpy(buffer.data() + 2, data.data(), data.size());
    return TRUE;
}
