#include "page/fomodelobserver.h"

#include "geometry.h"

int FOModelObserver::GetNotifyRect(CRect& rect)
{
    rect.SetRectEmpty();
    return 0;
}
