// Every public class of the console framework.
#pragma once

#include "atomicfilewriter.h"
#include "codes.h"
#include "contextoperation.h"
#include "element.h"
#include "elementdata.h"
#include "elementwidget.h"
#include "frameworknotifier.h"
#include "module.h"
#include "plugin.h"
#include "regexphandler.h"
#include "systemroot.h"
#include "taskobserver.h"
#include "tasks.h"
#include "treenode.h"
#include "vieweditelementwidget.h"
