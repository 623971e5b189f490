#include "records/printertraymap.h"

CPrinterTrayMap::CPrinterTrayMap(const CString& strPrinterName) : m_strPrinterName(strPrinterName) {}

int CPrinterTrayMap::GetTrayForPaper(int nPaperKind) const
{
    for (int i = 0; i < nPaperKinds; ++i) {
        if (m_nPaperKinds[i] == nPaperKind && nPaperKind >= 1 && nPaperKind <= nPaperKinds)
            return m_nTrayIndex[i];
    }
    return -1;
}
