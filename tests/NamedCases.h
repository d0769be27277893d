// Parameterised tests whose cases are records with a `name`: each case runs,
// reports and reruns under that name.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace qv::test {

struct CaseName {
    template <typename Case> std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return info.param.name;
    }
};

} // namespace qv::test
