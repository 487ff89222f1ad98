// zevaveveve._core: the library's public interface for Python. The overlay
// and its operations, the snapshot as a numpy array, and the package's own
// theme reader and model list, registered once when the module is imported.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>
#include <zevAveveve.h>

#include "PyOverlay.h"

namespace py = pybind11;

namespace {

// The theme category and type codes of the package's point themes (one
// theme type per value field, the field's code being its type's) and the
// code of its site list.
constexpr int32_t PointCategory = 0x50;
// One theme type is registered for each k from 0 to PointTypeCount - 1, so 16 codes in all.
constexpr int32_t PointTypeCount = 16;
constexpr int32_t SiteListCode = 0x5000;

// The category fills the top byte and k + 1 the second-lowest, leaving the low byte zero: k = 0
// gives 0x50000100 and k = 15 gives 0x50001000.
int32_t PointType(int32_t k) { return (PointCategory << 24) | ((k + 1) << 8); }

// In order of k. Registration and POINT_THEME_TYPES both use this list, so Python sees exactly the
// codes that were registered.
std::vector<int32_t> PointTypes() {
  std::vector<int32_t> types;
  for (int32_t k = 0; k < PointTypeCount; ++k) types.push_back(PointType(k));
  return types;
}

// Every point type shares one CreateIO/FreeIO pair, whose code argument is ignored, so readers do
// not know their type. Each Check raises TZevError on a 0 result, which makes the import fail.
void RegisterReaders() {
  Check(RegisterThemeCategory(PointCategory, "Python points"));
  for (int32_t type : PointTypes())
    Check(RegisterThemeIO(type, 0, "Points", TPointThemeReader::CreateIO, TPointThemeReader::FreeIO));
  Check(RegisterModelsIO(SiteListCode, "Sites", TSiteSlots::CreateIO, TSiteSlots::FreeIO));
}

// The underscore methods have no py::arg names, so they take positional arguments only. __enter__
// returns the same object. __exit__ closes on every exit, including one by exception, and returns
// None, so the exception still propagates.
void BindOverlay(py::module_& m) {
  py::class_<TPyOverlay>(m, "Overlay")
      .def(py::init<int32_t>(), py::arg("max_sites") = TSiteSlots::DefaultCapacity)
      .def("close", &TPyOverlay::Close)
      .def_property_readonly("closed", &TPyOverlay::Closed)
      .def("__enter__", [](py::object self) { return self; })
      .def("__exit__", [](TPyOverlay& self, py::args) { self.Close(); })
      .def("begin_layer_update", &TPyOverlay::BeginLayerUpdate)
      .def("end_layer_update", &TPyOverlay::EndLayerUpdate)
      .def("show_all_layers", &TPyOverlay::ShowAllLayers)
      .def("clear_layers", &TPyOverlay::ClearLayers)
      .def("set_size", &TPyOverlay::SetSize, py::arg("width"), py::arg("height"))
      .def("save_snapshot", &TPyOverlay::SaveSnapshot, py::arg("file_name"))
      .def("zoom_to_themes", &TPyOverlay::ZoomToThemes)
      .def("zoom_to_maps", &TPyOverlay::ZoomToMaps)
      .def("zoom_to_models", &TPyOverlay::ZoomToModels)
      .def("zoom_full", &TPyOverlay::ZoomFull)
      .def("zoom_to_rect", &TPyOverlay::ZoomToRect, py::arg("left"), py::arg("top"), py::arg("right"),
           py::arg("bottom"))
      .def("import_map", &TPyOverlay::ImportMap, py::arg("file_name"))
      .def("load_maps", &TPyOverlay::LoadMaps, py::arg("prefix"))
      .def("close_maps", &TPyOverlay::CloseMaps)
      .def("add_theme", &TPyOverlay::AddTheme, py::arg("type_code"), py::arg("file_name"))
      .def("close_themes", &TPyOverlay::CloseThemes)
      .def("close_models", &TPyOverlay::CloseModels)
      .def("_set_legend", &TPyOverlay::SetLegend)
      .def("clear_event_legend", &TPyOverlay::ClearEventLegend)
      .def("show_legend", &TPyOverlay::ShowLegend, py::arg("visible") = true)
      .def("_set_title", &TPyOverlay::SetTitle)
      .def("clear_title", &TPyOverlay::ClearTitle)
      .def("snapshot", &TPyOverlay::Snapshot)
      .def("_add_point_theme", &TPyOverlay::AddPointTheme)
      .def("_add_sites", &TPyOverlay::AddSites)
      .def_property_readonly("free_site_slots", &TPyOverlay::FreeSiteSlots);
}

}  // namespace

PYBIND11_MODULE(_core, m) {
  m.doc() = "The zevAveveve map engine's public interface";
  // Python code can catch _core.Error either by that name or as RuntimeError.
  py::register_exception<TZevError>(m, "Error", PyExc_RuntimeError);
  // Runs on each execution of this module's init. Reader factories are registered before any
  // Overlay can be made.
  RegisterReaders();
  BindOverlay(m);
  m.attr("POINT_THEME_TYPES") = PointTypes();
  m.attr("DEFAULT_MAX_SITES") = TSiteSlots::DefaultCapacity;
  // Counts across every Overlay in the process, not per module object.
  m.def("live_overlays", &TPyOverlay::LiveCount);
  // These four wrap the library's field configuration calls and raise Error when the call returns
  // 0.
  m.def("load_fields_ini", [](const std::string& f) { Check(LoadthemeFieldsCfgByIni(f.c_str())); });
  m.def("load_fields_xml", [](const std::string& f) { Check(LoadthemeFieldsCfgByXML(f.c_str())); });
  m.def("save_fields_ini", [](const std::string& f) { Check(SavethemeFieldsCfgByIni(f.c_str())); });
  m.def("save_fields_xml", [](const std::string& f) { Check(SavethemeFieldsCfgByXML(f.c_str())); });
}
