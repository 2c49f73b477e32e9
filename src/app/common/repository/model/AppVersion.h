// The version check's answer.
#pragma once

#include "common/repository/model/BeanJson.h"

namespace net::app_version {

using model::Json;
using model::Bean;
using model::Beans;
using model::Bool;
using model::Int;
using model::Number;
using model::Text;
using model::Texts;
using model::Values;

struct AppVersion
{
    Text appLink;
    Number appSwitch;
    // 1: a newer version exists
    Number canUpdate;
    Int judgeAndroid;
    Text updateMsg;

    static AppVersion fromJson(const Json &json);
    Json toJson() const;
};

} // namespace net::app_version
