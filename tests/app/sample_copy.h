#pragma once
// The bundled sample template saved as TEMPLATE with its own copy of the sample data beside it,
// so that print requests and hot folders that rewrite the template's data leave the sources alone.
#include "../support/sample_template.h"

#include <gtest/gtest.h>

#include <string>

inline void CopySampleWithItsData(const std::string& strTemplate)
{
    ASSERT_TRUE(SaveSampleWithItsData(QV_SOURCE_DIR, strTemplate)) << strTemplate;
}
