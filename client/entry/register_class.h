// How an engine class of the library joins the start-up: one line in the
// class's own .cpp, at namespace scope.
//
//   KEST_REGISTER_CLASS(KestWorld, Node, "<class name=\"KestWorld\" ...>...</class>");
//   KEST_DOCUMENT_METHOD(KestWorld, undock, "Leaves the station the player is docked at.");
//
// The records are collected while the library loads; the class (its create
// callback, virtual callbacks, bound methods, properties and signals from its
// _bind_methods) is registered at the Scene level, its documentation only at
// the Editor level.
#pragma once

#include <type_traits>

#include "client/entry/class_records.h"
#include "engine/object/class_db.h"

#define KEST_REGISTER_CLASS(m_class, m_base, m_documentation)                         \
  static_assert(std::is_same_v<m_class::parent_type, m_base>,                         \
                "KEST_REGISTER_CLASS must name the class's direct base");             \
  static const ::kest::client::ClassRecorder kest_class_recorder_##m_class {          \
    ::kest::client::ClassRecord{#m_class, ::kest::client::unqualified_name(#m_base),  \
                                [] { ::godot::ClassDB::register_class<m_class>(); }}, \
        m_documentation                                                               \
  }

#define KEST_DOCUMENT_METHOD(m_class, m_method, m_documentation)                                        \
  static const ::kest::client::DocumentationRecorder kest_method_documentation_##m_class##_##m_method { \
    ::kest::client::DocumentationRecord { #m_class, #m_method, m_documentation }                        \
  }
