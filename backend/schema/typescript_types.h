#pragma once
// The client's database types, written from the table catalogue so the TypeScript compiler knows every
// table, column and relation the backend serves (`talvo-backend types`).
#include <string>

#include "schema/schema.h"

namespace talvo::schema {

// A TypeScript module in the shape supabase-js takes as its `Database` type parameter, plus short
// aliases (`TableName`, `Row<K>`, `Insert<K>`, `Update<K>`).
std::string typescript_types(const Catalogue& catalogue);

}  // namespace talvo::schema
