#pragma once
// The property pane of the designer: the name, text, place, size and data binding of the first
// selected shape of the active page, each change one undoable step.
#include "dockpane.h"

#include <memory>

class CDesignerView;
class CFODrawShape;
class QLabel;
class QLineEdit;
class QSpinBox;

class CDesignerPropertyPane : public CDockablePane {
public:
    CDesignerPropertyPane();
    ~CDesignerPropertyPane() override;

    // The fields follow the selection of the active view (the frame asks when idle).
    void Refresh();
    CFODrawShape* GetShownShape() const { return m_pShape; }
    QLineEdit* GetNameEdit() const { return m_pName; }
    QLineEdit* GetTextEdit() const { return m_pText; }
    QSpinBox* GetBoxField(int nIndex) const { return nIndex >= 0 && nIndex < 4 ? m_pBox[nIndex] : nullptr; }
    QLabel* GetBindingLabel() const { return m_pBinding; }

    // The edited field's value into the shown shape.
    void ApplyName();
    void ApplyText();
    void ApplyBox();

protected:
    CWnd* OnCreateContent() override;

private:
    CDesignerView* ActiveView() const;

    std::unique_ptr<CWnd> m_pHost;
    QLineEdit* m_pName = nullptr;
    QLineEdit* m_pText = nullptr;
    QSpinBox* m_pBox[4] = {nullptr, nullptr, nullptr, nullptr};
    QLabel* m_pBinding = nullptr;
    CFODrawShape* m_pShape = nullptr;
    CString m_strShown;
};
