#include "schema/typescript_types.h"

#include <algorithm>
#include <sstream>

namespace talvo::schema {

namespace {

const char* typescript_type(Type type) {
    switch (type) {
        case Type::Int:
        case Type::Number:
            return "number";
        case Type::Bool:
            return "boolean";
        case Type::Uuid:
        case Type::Text:
        case Type::Date:
        case Type::Time:
        case Type::Timestamp:
            return "string";
    }
    return "string";
}

std::string value_type(const Column& column) {
    std::string type = typescript_type(column.type);
    return column.not_null ? type : type + " | null";
}

// An insert may leave a column out when the backend fills it or it may be null.
bool optional_on_insert(const Column& column) {
    return !column.not_null || column.default_kind != Default::None || column.set_by_backend;
}

void write_fields(std::ostringstream& out, const Table& table, bool insert, bool update) {
    for (const auto& column : table.columns) {
        const bool optional = update || (insert && optional_on_insert(column));
        out << "          " << column.name << (optional ? "?: " : ": ") << value_type(column) << '\n';
    }
}

void write_relationships(std::ostringstream& out, const Table& table) {
    const bool none = std::none_of(table.columns.begin(), table.columns.end(),
                                   [](const Column& column) { return !column.references.empty(); });
    if (none) {
        out << "        Relationships: []\n";
        return;
    }
    out << "        Relationships: [\n";
    for (const auto& column : table.columns) {
        if (column.references.empty()) continue;
        out << "          {\n"
            << "            foreignKeyName: '" << table.name << '_' << column.name << "_fkey'\n"
            << "            columns: ['" << column.name << "']\n"
            << "            isOneToOne: false\n"
            << "            referencedRelation: '" << column.references << "'\n"
            << "            referencedColumns: ['id']\n"
            << "          },\n";
    }
    out << "        ]\n";
}

}  // namespace

std::string typescript_types(const Catalogue& catalogue) {
    std::ostringstream out;
    out << "// Written by `talvo-backend types` from the backend's table catalogue; do not edit.\n"
           "// Regenerate with `npm run types` after changing the catalogue (CI fails on a difference).\n\n"
           "export type Database = {\n"
           "  public: {\n"
           "    Tables: {\n";
    for (const auto& table : catalogue.tables()) {
        out << "      " << table.name << ": {\n        Row: {\n";
        write_fields(out, table, false, false);
        out << "        }\n        Insert: {\n";
        write_fields(out, table, true, false);
        out << "        }\n        Update: {\n";
        write_fields(out, table, false, true);
        out << "        }\n";
        write_relationships(out, table);
        out << "      }\n";
    }
    out << "    }\n"
           "    Views: Record<never, never>\n"
           "    Functions: Record<string, { Args: Record<string, unknown>; Returns: unknown }>\n"
           "    Enums: Record<never, never>\n"
           "    CompositeTypes: Record<never, never>\n"
           "  }\n"
           "}\n\n"
           "type Tables = Database['public']['Tables']\n"
           "export type TableName = keyof Tables\n"
           "export type Row<K extends TableName> = Tables[K]['Row']\n"
           "export type Insert<K extends TableName> = Tables[K]['Insert']\n"
           "export type Update<K extends TableName> = Tables[K]['Update']\n";
    return out.str();
}

}  // namespace talvo::schema
