// Operation codes, page roles and small shared types of the console framework.
#pragma once

#include <Qt>

class Module;

enum OperationType : int {
    AttachSupplementOperation = 1,
    RemoveSupplementOperation = 2,
    CreateOperation = 4,
    ReadChildrenOperation = 8,
    ReadOperation = 32,
    UpdateOperation = 64,
    DeleteOperation = 128,
    ChangeDisplayOperation = 2048
};

enum ElementWidgetRole : int {
    NoElementWidgetRole = 0,
    ViewEditElementWidgetRole = 1,
    CreateElementWidgetRole = 2
};

// The role the console asks for a node's tree icon; answered like Qt::DecorationRole.
constexpr int ElementIconRole = Qt::UserRole + 7;

using AccessPredicate = bool (*)(const Module &);
