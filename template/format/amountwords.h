#pragma once
// Amounts written out for cheques: English words and Chinese financial capitals.
#include "cstring.h"

// The amount is digits, optionally a "." and the cents, optionally after a "-" (as
// "1234.50"). "SAY US DOLLARS ONE THOUSAND AND TWO HUNDRED AND THIRTY FOUR AND CENTS FIFTY";
// an integer part of 15 or more digits comes back unchanged.
CString AmountInEnglishWords(const CString& strAmount);
// "壹仟零伍元", "壹拾贰元伍角", "壹佰亿元整"; an integer part of 14 or more digits comes back
// unchanged. The amount carries no sign.
CString AmountInChineseCapitals(const CString& strAmount);
// The words of a group of up to three digits ("ONE HUNDRED AND FIVE"); "AND" follows the
// hundreds only in the lowest group and only when tens or units follow. "000" gives "".
CString NumberInEnglishWords(const CString& strGroup, bool bLowest);
