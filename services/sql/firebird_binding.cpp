// Binding the Firebird client's entry points by name.
#include "services/sql/firebird_api.h"

#include "services/sql/entry_binding.h"

// Loads a Firebird client library and publishes its functions in one global table. The functions
// are looked up into a local table that replaces the global one when the set is complete, so
// callers don't meet a half-filled binding. They test Module before they call through the table.
TFirebirdEntryTable FirebirdEntryTable{};

uintptr_t BindFirebirdClient(const std::string& name) {
  HMODULE module = LoadLibraryA(name.c_str());
  const uintptr_t handle = reinterpret_cast<uintptr_t>(module);
  // A load that fails gives 0 here and leaves the global table as it was, so a client bound
  // earlier stays in use.
  if (handle <= 32) return handle;
  TFirebirdEntryTable t{};
  t.Module = module;
  // The chain stops at the first name that isn't found; the slots after it stay null in the local
  // table, which is then dropped.
  const bool all =
      BindEntry(module, t.SqlCode, "isc_sqlcode") && BindEntry(module, t.SqlInterprete, "isc_sql_interprete") &&
      BindEntry(module, t.Interprete, "isc_interprete") &&
      BindEntry(module, t.DetachDatabase, "isc_detach_database") &&
      BindEntry(module, t.ExpandDpb, "isc_expand_dpb") &&
      BindEntry(module, t.AttachDatabase, "isc_attach_database") &&
      BindEntry(module, t.ExecuteImmediate, "isc_dsql_execute_immediate") &&
      BindEntry(module, t.DropDatabase, "isc_drop_database") &&
      BindEntry(module, t.StartTransaction, "isc_start_transaction") &&
      BindEntry(module, t.AllocateStatement, "isc_dsql_allocate_statement") &&
      BindEntry(module, t.CreateBlob2, "isc_create_blob2") && BindEntry(module, t.PutSegment, "isc_put_segment") &&
      BindEntry(module, t.CloseBlob, "isc_close_blob") &&
      BindEntry(module, t.FreeStatement, "isc_dsql_free_statement") &&
      BindEntry(module, t.CommitTransaction, "isc_commit_transaction") &&
      BindEntry(module, t.Prepare, "isc_dsql_prepare") && BindEntry(module, t.Execute, "isc_dsql_execute") &&
      BindEntry(module, t.Fetch, "isc_dsql_fetch") && BindEntry(module, t.OpenBlob2, "isc_open_blob2") &&
      BindEntry(module, t.BlobInfo, "isc_blob_info") && BindEntry(module, t.GetSegment, "isc_get_segment") &&
      BindEntry(module, t.DecodeTimestamp, "isc_decode_timestamp") &&
      BindEntry(module, t.DecodeSqlDate, "isc_decode_sql_date") &&
      BindEntry(module, t.DecodeSqlTime, "isc_decode_sql_time");
  if (!all) {
    // A client without every entry point the layer calls is refused.
    FreeLibrary(module);
    // This also switches off a client bound earlier, because callers go by Module.
    FirebirdEntryTable.Module = nullptr;
    return 0;
  }
  FirebirdEntryTable = t;
  return handle;
}
