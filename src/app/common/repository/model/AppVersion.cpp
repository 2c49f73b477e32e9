/*
 * Reads the version answer into a bean and writes it back. The output's key order follows the
 * write calls, where updateMsg comes before judgeAndroid; the reads may run in another order,
 * because BeanReader's search wraps round.
 */
#include "common/repository/model/AppVersion.h"

namespace net::app_version {

using model::BeanReader;
using model::BeanWriter;

AppVersion AppVersion::fromJson(const Json &json)
{
    BeanReader in(json);
    AppVersion bean;
    in.read("appLink", bean.appLink);
    in.read("appSwitch", bean.appSwitch);
    in.read("canUpdate", bean.canUpdate);
    in.read("judgeAndroid", bean.judgeAndroid);
    in.read("updateMsg", bean.updateMsg);
    return bean;
}

Json AppVersion::toJson() const
{
    BeanWriter out;
    out.write("appLink", appLink);
    out.write("appSwitch", appSwitch);
    out.write("canUpdate", canUpdate);
    out.write("updateMsg", updateMsg);
    out.write("judgeAndroid", judgeAndroid);
    return out.take();
}

} // namespace net::app_version
