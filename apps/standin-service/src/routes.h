#pragma once

#include "context.h"
#include "http_support.h"

namespace kova {

// Each domain's thin routes: read the request, call the domain's rules, write the reply.
void addAccountRoutes(Router& router, ServiceContext& context);
void addCalibrationRoutes(Router& router, ServiceContext& context);
void addChatRoutes(Router& router, ServiceContext& context);
void addGoalRoutes(Router& router, ServiceContext& context);
void addDashboardRoutes(Router& router, ServiceContext& context);
void addConnectorRoutes(Router& router, ServiceContext& context);

}  // namespace kova
