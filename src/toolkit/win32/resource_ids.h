// resource_ids.h: numbers of the resources in gribanol.rc, shared with the toolkit.
#pragma once

#define IDI_GRIBANOL 1
