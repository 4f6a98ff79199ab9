// The name of a parameterised test's case: the Name field that each table of cases gives its rows.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace TESTSUPPORT {

struct CASENAME {
  template <class CASE> std::string operator()(const ::testing::TestParamInfo<CASE> &info) const {
    return info.param.Name;
  }
};

} // namespace TESTSUPPORT
