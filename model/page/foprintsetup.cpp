#include "page/foprintsetup.h"

FOPrinterBlock* FOCopyPrinterBlock(const FOPrinterBlock* pBlock)
{
    return pBlock ? new FOPrinterBlock(pBlock->GetBytes()) : nullptr;
}

void FOFreePrinterBlock(FOPrinterBlock*& pBlock)
{
    delete pBlock;
    pBlock = nullptr;
}
