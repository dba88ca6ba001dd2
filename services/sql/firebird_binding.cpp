// Binding the Firebird client's entry points by name.
#include "services/sql/firebird_api.h"

TFirebirdEntryTable FirebirdEntryTable{};

namespace {
template <typename F>
bool Bind(HMODULE module, F& slot, const char* name) {
  slot = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
  return slot != nullptr;
}
}  // namespace

uintptr_t BindFirebirdClient(const std::string& name) {
  HMODULE module = LoadLibraryA(name.c_str());
  const uintptr_t handle = reinterpret_cast<uintptr_t>(module);
  if (handle <= 32) return handle;
  TFirebirdEntryTable t{};
  t.Module = module;
  const bool all =
      Bind(module, t.SqlCode, "isc_sqlcode") && Bind(module, t.SqlInterprete, "isc_sql_interprete") &&
      Bind(module, t.Interprete, "isc_interprete") &&
      Bind(module, t.DetachDatabase, "isc_detach_database") &&
      Bind(module, t.ExpandDpb, "isc_expand_dpb") &&
      Bind(module, t.AttachDatabase, "isc_attach_database") &&
      Bind(module, t.ExecuteImmediate, "isc_dsql_execute_immediate") &&
      Bind(module, t.DropDatabase, "isc_drop_database") &&
      Bind(module, t.StartTransaction, "isc_start_transaction") &&
      Bind(module, t.AllocateStatement, "isc_dsql_allocate_statement") &&
      Bind(module, t.CreateBlob2, "isc_create_blob2") && Bind(module, t.PutSegment, "isc_put_segment") &&
      Bind(module, t.CloseBlob, "isc_close_blob") &&
      Bind(module, t.FreeStatement, "isc_dsql_free_statement") &&
      Bind(module, t.CommitTransaction, "isc_commit_transaction") &&
      Bind(module, t.Prepare, "isc_dsql_prepare") && Bind(module, t.Execute, "isc_dsql_execute") &&
      Bind(module, t.Fetch, "isc_dsql_fetch") && Bind(module, t.OpenBlob2, "isc_open_blob2") &&
      Bind(module, t.BlobInfo, "isc_blob_info") && Bind(module, t.GetSegment, "isc_get_segment") &&
      Bind(module, t.DecodeTimestamp, "isc_decode_timestamp") &&
      Bind(module, t.DecodeSqlDate, "isc_decode_sql_date") &&
      Bind(module, t.DecodeSqlTime, "isc_decode_sql_time");
  if (!all) {
    // A client without every entry point the layer calls is refused.
    FreeLibrary(module);
    FirebirdEntryTable.Module = nullptr;
    return 0;
  }
  FirebirdEntryTable = t;
  return handle;
}
