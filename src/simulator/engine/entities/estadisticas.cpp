// Entity statistics at the current clock. The SNAs, the standard report and
// the records all read them from here, so the three always agree.
#include "simulator/engine/entities/estadisticas.h"

#include <algorithm>

#include "simulator/engine/simulacion.h"

namespace kavrel {

namespace {

double Cociente(double a, double b) { return b == 0 ? 0 : a / b; }

// A time-integral up to c1: what is booked plus the open part, `contenido`
// held since `desde`.
double Integral(int64_t reservado, double contenido, TTiempo desde, TTiempo c1) {
  return static_cast<double>(reservado) + contenido * static_cast<double>(c1 - desde);
}

TEstadisticaContenido Contenido(int64_t reservado, int32_t contenido, TTiempo desde, TTiempo c1, int64_t entradas) {
  TEstadisticaContenido e;
  e.integral = Integral(reservado, contenido, desde, c1);
  e.ave_cont = Cociente(e.integral, static_cast<double>(c1));
  e.ave_time = Cociente(e.integral, static_cast<double>(entradas));
  return e;
}

}  // namespace

TEstadisticaFacility TSimulacion::Estadistica(const TFacility& f) const {
  const TTiempo c1 = tiempo_simulacion_relativo;
  TEstadisticaFacility e;
  // The busy numerator of FR and FT: closed busy periods plus the open one.
  e.ocupado = static_cast<double>(f.libre ? f.util : f.util + (c1 - f.inicio));
  // Utilization is over the time the facility was available.
  const TTiempo rotura = f.tiempo_acumulado_rotura + (f.disponible ? 0 : c1 - f.tiempo_rotura);
  const TTiempo disponible = c1 - rotura;
  if (disponible > 0) e.util = std::clamp(e.ocupado / static_cast<double>(disponible), 0.0, 1.0);
  e.ave_time = Cociente(e.ocupado, static_cast<double>(f.cantidad_entradas));
  return e;
}

TEstadisticaStorage TSimulacion::Estadistica(const TStorage& s) const {
  const TTiempo c1 = tiempo_simulacion_relativo;
  const double ocupadas = static_cast<double>(s.capacidad_maxima) - s.capacidad_libre;
  TEstadisticaStorage e;
  e.integral = Integral(s.util, ocupadas, s.inicio, c1);
  e.ave_cont = Cociente(e.integral, static_cast<double>(c1));
  e.util = Cociente(e.integral, static_cast<double>(s.capacidad_maxima) * static_cast<double>(c1));
  e.ave_time =
      Cociente(Integral(s.contenido_promedio, ocupadas, s.inicio, c1), static_cast<double>(s.cantidad_entradas));
  return e;
}

TEstadisticaCola TSimulacion::Estadistica(const TEntidadQueue& q) const {
  TEstadisticaCola e;
  static_cast<TEstadisticaContenido&>(e) =
      Contenido(q.contenido_promedio, q.contenido_actual, q.inicio, tiempo_simulacion_relativo, q.cantidad_entradas);
  e.ave_time_0 = Cociente(e.integral, static_cast<double>(q.cantidad_entradas - q.cantidad_entradas_cero));
  return e;
}

TEstadisticaUserChain TSimulacion::Estadistica(const TUserChain& c) const {
  return Contenido(c.contenido_promedio, c.contenido_actual, c.inicio, tiempo_simulacion_relativo, c.cantidad_entradas);
}

}  // namespace kavrel
