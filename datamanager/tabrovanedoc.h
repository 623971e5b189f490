#pragma once
// A data manager document: one data source, open only while connected.
#include "docview.h"
#include "public/vdpsource.h"

class CTabrovaneDoc : public CDocument {
    DECLARE_DYNCREATE(CTabrovaneDoc)
public:
    // Opens the application's pending source when one is set, else lets the user choose; the
    // document exists only when the source connects and its records can be read.
    BOOL OnNewDocument() override;
    CLNVDPSource& GetSource() { return m_source; }

private:
    CLNVDPSource m_source;
};
