/*
 * Forwards engine events to the shared analytics log, without parameters.
 */
#include "platform/analytics/analytics.h"

#include "platform/analytics/analytics_log.h"

namespace Platform {

void Analytics::CustomEvent(std::string_view eventName) { AnalyticsLog::Write("engine", eventName); }

}  // namespace Platform
