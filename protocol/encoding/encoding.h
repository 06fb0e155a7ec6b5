#pragma once

// The compact encoding in one include: the writer, the reader and the
// decode errors. A record takes part by a field list found by
// argument-dependent lookup (or declared in this namespace for types of
// other namespaces), written once for both directions:
//
//     template <class Io> void fields(Io& io, PlayerInfo& v) { io(v.pid, v.name, v.team); }
//
// Io is a Writer, a Reader or MinWireSize.

#include "protocol/encoding/decode_error.h"
#include "protocol/encoding/min_wire_size.h"
#include "protocol/encoding/reader.h"
#include "protocol/encoding/wire_traits.h"
#include "protocol/encoding/writer.h"
