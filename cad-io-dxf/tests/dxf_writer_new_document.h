// placeholder
#pragma once
// Inline lets every test that includes this header share one definition.
inline const char* const kNewDocumentDxf = "";
