/*
 * Tests modules held by a TlogicModel built from the fixture's Cola and Caja classes, covering
 * naming, input and output labels, links, properties shared with composed modules, class
 * replacement, marks and simulation counters. Modules are created through the model with an owner
 * ID, where 0 is the main module. The model tracks taken names, labels and unique values, so the
 * tests check removal and recovery by seizing those values again. Errors are compared as exact
 * text through errorOf.
 */
#include "logicEngine/model/module.h"

#include <gtest/gtest.h>

#include "logicEngine/model/model_fixture.h"

namespace kavrel {
namespace {

// Adds nothing, so each test gets a fresh model and the fixture's classes.
class ModuleTest : public testing::ModelFixture {};

TEST_F(ModuleTest, NamesAreUniqueAndLabelsFollowThem) {
  // The same class twice: the second module gets the variant Cola1 as its name, caption and input
  // label, and its unique default becomes FILA1.
  Tmodule* a = model.CreateAtomicModule(0, cola);
  Tmodule* b = model.CreateAtomicModule(0, cola);
  EXPECT_EQ(a->getName(), "Cola");
  EXPECT_EQ(b->getName(), "Cola1");
  EXPECT_EQ(b->getLiteralCaption(), "Cola1");
  EXPECT_EQ(b->getInput(0)->getLabel(), "Cola1");
  EXPECT_EQ(b->getPropertyValueByName("Fila"), "FILA1") << "unique defaults get free variants too";

  // Name checks ignore case, so "cola" clashes with Cola; "C1" is refused as invalid, and after
  // both failures the name is still Cola1.
  EXPECT_EQ(errorOf([&] { b->setName("cola"); }), "Error: nombre de módulo duplicado.");
  EXPECT_EQ(errorOf([&] { b->setName("C1"); }), "Error: nombre de módulo inválido.");
  EXPECT_EQ(b->getName(), "Cola1");
  // The name lookup ignores case too.
  EXPECT_TRUE(model.isModuleNameTaken("COLA1"));

  // Renaming carries the input label along with the name.
  a->setName("Espera");
  EXPECT_EQ(a->getInput(0)->getLabel(), "Espera");
  EXPECT_EQ(model.CreateAtomicModule(0, cola)->getInput(0)->getLabel(), "Cola") << "old name and label were freed";
  a->setName("ESPERA");
  EXPECT_EQ(a->getName(), "ESPERA") << "a module may change the case of its own name";
}

TEST_F(ModuleTest, LabelPatternsNeverGiveAnEmptyOrNumericLabel) {
  // Plano's input has no label pattern, so the label comes from the input name: Entrada, then
  // Entrada1.
  auto plain = makeClass("Plano", {"IN Entrada", "OUT Salida"});
  Tmodule* a = model.CreateAtomicModule(0, plain);
  Tmodule* b = model.CreateAtomicModule(0, plain);
  EXPECT_EQ(a->getInput(0)->getLabel(), "Entrada");
  EXPECT_EQ(b->getInput(0)->getLabel(), "Entrada1");
  // An empty pattern gives Plano rather than an empty label.
  a->getInput(0)->setOriglabel("");
  EXPECT_EQ(a->getInput(0)->getLabel(), "Plano");
  // moduleName inside a pattern is matched ignoring case and replaced by the module name, so
  // Lbl_moduleNAME on Plano1 gives Lbl_Plano1.
  b->getInput(0)->setOriglabel("Lbl_moduleNAME");
  EXPECT_EQ(b->getInput(0)->getLabel(), "Lbl_Plano1");
  EXPECT_EQ(model.SeizeIOLabel("Entrada"), "Entrada") << "former labels were given back";
}

TEST_F(ModuleTest, ComposedInputsAndOutputsAreNumberedByPosition) {
  TComposedModule* c = model.CreateComposedModule("Atencion", 0);
  // Composed inputs and outputs are named by position, so the third output is Salida 3.
  c->addNewInput();
  for (int i = 0; i < 3; ++i) c->addNewOutput();
  EXPECT_EQ(c->getInput(0)->getName(), "Entrada 1");
  EXPECT_EQ(c->getOutput(2)->getName(), "Salida 3");
  EXPECT_TRUE(c->getInput(0)->isFirst());
  const int second = c->getOutput(1)->getID();
  // Removing the second output renames the third to Salida 2, while its ID stays the same.
  ASSERT_NE(c->removeOutput(second), nullptr);
  EXPECT_EQ(c->getOutput(0)->getName(), "Salida 1");
  EXPECT_EQ(c->getOutput(1)->getName(), "Salida 2");
  EXPECT_EQ(c->getOutput(1)->getID(), 4) << "identifiers stay";
}

TEST_F(ModuleTest, LinksAreCheckedAndLabelsFollowThem) {
  TComposedModule* c = model.CreateComposedModule("Atencion", 0);
  TInputOutput* in = c->addNewInput();
  TInputOutput* out = c->addNewOutput();
  Tmodule* inner = model.CreateAtomicModule(c->getModuleID(), caja);
  Tmodule* outside = model.CreateAtomicModule(0, cola);
  const int innerIn = inner->getInput(0)->getID(), innerOut = inner->getOutput(0)->getID();

  // Builds a chain: c's input leads to inner, inner's output leads to c's output, and c's output
  // leads to outside.
  model.createLink(c->getModuleID(), in->getID(), inner->getModuleID(), innerIn);
  EXPECT_EQ(in->getLabel(), "Caja") << "a composed input answers the label of the input it leads to";
  model.createLink(inner->getModuleID(), innerOut, c->getModuleID(), out->getID());
  model.createLink(c->getModuleID(), out->getID(), outside->getModuleID(), outside->getInput(0)->getID());
  EXPECT_EQ(inner->getOutput(0)->getLabel(), "Cola") << "through the composed output to the outside input";

  struct Case {
    int from, fromIO, to, toIO;
    const char* error;
  };
  const int outsideOut = outside->getOutput(0)->getID();
  // The rows try, in order: an input used as the source, an output that already has a target, an
  // outside source reaching into c, an output used as the target, an unknown target module, and an
  // unknown source module.
  const Case cases[] = {
      {outside->getModuleID(), outside->getInput(0)->getID(), inner->getModuleID(), innerIn,
       "ERROR: IO origen no encontrado."},
      {inner->getModuleID(), innerOut, outside->getModuleID(), 1, "ERROR: IO origen ya tiene un destino asociado."},
      {outside->getModuleID(), outsideOut, inner->getModuleID(), innerIn,
       "ERROR: el módulo destino no es accesible desde ese origen."},
      {outside->getModuleID(), outsideOut, outside->getModuleID(), outsideOut, "ERROR: el IO Destino es inváido."},
      {outside->getModuleID(), outsideOut, 77, 1, "ERROR: el módulo destino no es accesible desde ese origen."},
      {77, 1, 0, 1, "ERROR: El módulo con ID 77 no existe."},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.error);
    EXPECT_EQ(errorOf([&] { model.createLink(k.from, k.fromIO, k.to, k.toIO); }), k.error);
  }
  // None of the refused links was added, so the count stays at the three built above.
  EXPECT_EQ(model.linksCount(), 3);

  // A linked end cannot be removed from either side, and a module with links cannot be removed at
  // all.
  EXPECT_EQ(errorOf([&] { inner->removeInput(innerIn); }),
            "El input que intenta borrar es un target linkeado, NO se puede eliminar.");
  EXPECT_EQ(errorOf([&] { inner->removeOutput(innerOut); }),
            "El output que intenta borrar es un source linkeado, NO se puede eliminar.");
  EXPECT_EQ(errorOf([&] { model.removeModule(outside->getModuleID()); }),
            "El módulo Cola tiene links, NO se puede eliminar.");

  // deleteLink is keyed by the source end, and outside's output has no link.
  EXPECT_EQ(errorOf([&] { model.deleteLink(outside->getModuleID(), outsideOut); }),
            "El módulo de inicio del link es inválido.");
  // deleteLink returns the target end it was joined to, here c's output.
  EXPECT_EQ(model.deleteLink(inner->getModuleID(), innerOut), out);
  // -1 means the output no longer leads anywhere.
  EXPECT_EQ(model.FindLinkAsFromIO(inner->getModuleID(), innerOut), -1);
  EXPECT_FALSE(inner->getOutput(0)->linked());
  // Returns the links it removed, here only the one coming from c.
  const auto removed = model.removeAllLinksTo(outside->getModuleID(), outside->getInput(0)->getID());
  ASSERT_EQ(removed.size(), 1u);
  EXPECT_EQ(removed[0].fromModule, c->getModuleID());
  EXPECT_FALSE(out->linked());
  // Unknown IDs give an empty result rather than an error.
  EXPECT_TRUE(model.removeAllLinksFrom(-1, -1).empty());
}

TEST_F(ModuleTest, AttributesAndHintsDescribeModulesAndTheirLinks) {
  Tmodule* a = model.CreateAtomicModule(0, caja);
  Tmodule* b = model.CreateAtomicModule(0, cola);
  model.createLink(a->getModuleID(), a->getOutput(0)->getID(), b->getModuleID(), b->getInput(0)->getID());
  // [Servidor] in a caption is replaced by the property value CAJA when the hint is built.
  a->getOutput(0)->setCaption("hacia [Servidor]");
  b->setCaption("");
  // The output hint shows module(output): caption, then a CRLF line with the linked module and
  // input, followed by that input's caption.
  EXPECT_EQ(a->getOutput(0)->getHint(), "Caja(Salida): hacia CAJA\r\n -> Cola(Entrada): Entrada");
  EXPECT_EQ(b->getHint(), "Cola");

  const TLogicModuleAttributes at = model.getModuleAttributes(a->getModuleID());
  EXPECT_EQ(at.className, "Caja");
  EXPECT_EQ(at.owner, 0);
  ASSERT_EQ(at.outputs.size(), 1u);
  EXPECT_EQ(at.outputs[0].ToModuleid, b->getModuleID());
  EXPECT_EQ(at.outputs[0].ToIOId, b->getInput(0)->getID());
  EXPECT_TRUE(at.outputs[0].isSource);
  // An output with no link reports target module 0.
  EXPECT_EQ(model.getModuleAttributes(b->getModuleID()).outputs[0].ToModuleid, 0);
  EXPECT_EQ(model.getModuleAttributes(0).className, "");

  // Output descriptions match outputs by name ignoring case, so SALIDA sets Salida's caption.
  model.setOutputsDescription(a->getModuleID(), {{"SALIDA", "fin [Servidor]"}});
  EXPECT_EQ(model.getOutputsDescription(a->getModuleID())[0].caption, "fin [Servidor]");
  EXPECT_EQ(model.getIOCaption(a->getModuleID(), a->getOutput(0)->getID()), "fin CAJA");
  // An unknown IO ID gives an empty hint.
  EXPECT_EQ(model.getIOHint(a->getModuleID(), 99), "");

  // A restored composed property stays hidden until a child refers to it.
  TComposedModule* c = model.CreateComposedModule("Grupo", 0);
  c->reSetProperty("Tiempo", "5", "", "TSNA", "SNA", false);
  EXPECT_TRUE(c->getProperty("Tiempo")->isRemoved());
  model.CreateAtomicModule(c->getModuleID(), caja)->setPropertyValue("Tiempo", "[Tiempo='1']");
  EXPECT_TRUE(c->getProperty("Tiempo")->isVisible());
  // The restored value 5 wins over the child's default 1, because the property already existed.
  EXPECT_EQ(c->getPropertyValueByName("Tiempo"), "5");
}

TEST_F(ModuleTest, PropertyContainerKeepsNamesSortedAndChecksKinds) {
  Tmodule* m = model.CreateAtomicModule(0, caja);
  // Properties are kept sorted by name, so Servidor comes before Tiempo; Tiempo starts with one
  // reference.
  EXPECT_EQ(m->getPropertyAt(0)->getName(), "Servidor");
  EXPECT_EQ(m->getPropertyAt(1)->getName(), "Tiempo");
  EXPECT_EQ(m->getPropertyAt(1)->getRefernceCount(), 1);

  // Property names match ignoring case.
  m->setPropertyValue("tiempo", "20");
  TModuleProperty* same = m->AddProperty("TIEMPO", "30", "otra ayuda", "TSNA", "SNA", true, false);
  EXPECT_EQ(same->getExplisitValue(), "20") << "a set value stays";
  EXPECT_EQ(same->gethint(), "otra ayuda");
  // The same name with another kind or subtype is refused; AddProperty and reSetProperty word the
  // message differently.
  EXPECT_EQ(errorOf([&] { m->AddProperty("Tiempo", "1", "", "Listed", "SiNo", true, false); }),
            "La propiedad Tiempo existe pero no concuerdan el tipo y subtipo");
  EXPECT_EQ(errorOf([&] { m->setPropertyValue("Nada", "1"); }),
            "No se encuentra la propiedad: Nada\r\nModulo: Caja\r\nId de módulo: 1");
  EXPECT_EQ(errorOf([&] { m->reSetProperty("Nada", "1", "", "TSNA", "SNA", false); }), "La propiedad Nada no existe.");
  EXPECT_EQ(errorOf([&] { m->reSetProperty("Tiempo", "1", "", "Listed", "SiNo", false); }),
            "La propiedad Tiempo existe pero no concuerdan el tipo y clase");
  m->reSetProperty("Tiempo", "5", "", "TSNA", "SNA", false);
  EXPECT_EQ(m->getPropertyValueByName("Tiempo"), "5");
  m->RemoveProperty("Servidor");
  EXPECT_EQ(model.seizeUniqueValue("Facility", "CAJA"), "CAJA") << "removing gave CAJA back";
}

TEST_F(ModuleTest, ChildrenHandValuesUpToTheirComposedModule) {
  TComposedModule* c = model.CreateComposedModule("Atencion", 0);
  Tmodule* a = model.CreateAtomicModule(c->getModuleID(), caja);
  Tmodule* b = model.CreateAtomicModule(c->getModuleID(), caja);
  // Both children refer to the composed Tiempo: the first reference creates it with 10, the second
  // reuses it, so the count is 2.
  a->setPropertyValue("Tiempo", "[Tiempo='10']");
  b->setPropertyValue("Tiempo", "[Tiempo]");
  TModuleProperty* tiempo = c->getProperty("Tiempo");
  ASSERT_NE(tiempo, nullptr);
  EXPECT_EQ(tiempo->getValue(), "10");
  EXPECT_EQ(tiempo->getRefernceCount(), 2);

  // Caption placeholders take property values, and unknown ones such as [Nada] become empty.
  c->setCaption("Espera [Tiempo] min [Nada]");
  EXPECT_EQ(c->getCaption(), "Espera 10 min ");
  // Setting the composed value flows down to every child that refers to it.
  c->setPropertyValue("Tiempo", "25");
  EXPECT_EQ(a->getPropertyValueByName("Tiempo"), "25");
  EXPECT_EQ(b->getPropertyValueByName("Tiempo"), "25");

  // removeModule hands back ownership of the removed module, which is kept for the undo below.
  std::unique_ptr<Tmodule> gone = model.removeModule(a->getModuleID());
  EXPECT_TRUE(tiempo->isVisible()) << "the other child still uses it";
  // b's plain value drops the last reference, so Tiempo is hidden.
  b->setPropertyValue("Tiempo", "3");
  EXPECT_FALSE(tiempo->isVisible());
  EXPECT_EQ(model.getPropertiesFromModule(c->getModuleID()).size(), 2u) << "only Nombre and Etiqueta";

  // Undo of the delete: the module comes back with its name and its link.
  c->addModule(std::move(gone));
  // Ownership goes back to c first; RecoverSelf then restores a's name and makes Tiempo visible
  // again.
  a->RecoverSelf();
  EXPECT_EQ(a->getName(), "Caja");
  EXPECT_TRUE(tiempo->isVisible());
  EXPECT_EQ(a->getPropertyValueByName("Tiempo"), "25") << "the composed property kept its last value";
}

TEST_F(ModuleTest, RemovedModulesGiveBackNameLabelsAndValues) {
  TComposedModule* c = model.CreateComposedModule("Grupo", 0);
  Tmodule* a = model.CreateAtomicModule(c->getModuleID(), cola);
  // Removing a composed module frees its own name and everything its children hold, here the label
  // Cola and the unique value FILA.
  auto gone = model.removeModule(c->getModuleID());
  EXPECT_FALSE(model.isModuleNameTaken("Grupo"));
  EXPECT_EQ(model.SeizeIOLabel("Cola"), "Cola") << "the child's label was given back";
  EXPECT_EQ(model.seizeUniqueValue("Queue", "FILA"), "FILA");

  // Cola and FILA were seized in the meantime, so on recovery the child gets the variants Cola1
  // and FILA1, while Grupo is still free and keeps its name.
  model.getMainModule().addModule(std::move(gone));
  c->RecoverSelf();
  EXPECT_EQ(a->getInput(0)->getLabel(), "Cola1") << "a taken label comes back as a variant";
  EXPECT_EQ(a->getPropertyValueByName("Fila"), "FILA1");
  EXPECT_EQ(c->getName(), "Grupo");
}

TEST_F(ModuleTest, ReplacingTheClassKeepsWhatStillFitsAndReportsTheRest) {
  Tmodule* src = model.CreateAtomicModule(0, cola);
  auto* m = model.CreateAtomicModule(0, caja);
  Tmodule* dst = model.CreateAtomicModule(0, cola);
  model.createLink(src->getModuleID(), src->getOutput(0)->getID(), m->getModuleID(), m->getInput(0)->getID());
  model.createLink(m->getModuleID(), m->getOutput(0)->getID(), dst->getModuleID(), dst->getInput(0)->getID());
  m->setPropertyValue("Tiempo", "7");

  // Caja2 renames the input to Llegada, keeps Servidor and Tiempo with the same kinds, and keeps
  // Salida.
  auto renamed = makeClass("Caja2", {"IN Llegada", "DECLARE [Servidor:'Facility'='CAJA'],EntityDef,Facility,Unique",
                                     "SEIZE [Servidor]", "ADV [Tiempo:'Tiempo'='1'],0", "RELEASE [Servidor]",
                                     "OUT Salida"});
  // Returns 1 for the one module of class caja.
  EXPECT_EQ(model.replaceModuleClass(caja, renamed), 1);
  // Mark 2 flags the lost input, and the same mark rises to the main module.
  EXPECT_EQ(m->getMark(), 2);
  EXPECT_EQ(m->getMsg(), "Se pierde la entrada Entrada por encontrarse definida en la clase.");
  // Kept properties keep their values: Tiempo stays 7 rather than taking the new default 1.
  EXPECT_EQ(m->getPropertyValueByName("Tiempo"), "7");
  EXPECT_EQ(m->getPropertyValueByName("Servidor"), "CAJA");
  // The link into the lost input is dropped and the output link stays, leaving one link.
  EXPECT_FALSE(src->getOutput(0)->linked());
  EXPECT_EQ(m->getOutput(0)->getTarget(), dst->getInput(0)) << "the output kept its link";
  EXPECT_EQ(model.linksCount(), 1);
  EXPECT_EQ(model.getMainModule().getMark(), 2);
  // Module 0 is not atomic, so resetModuleClass returns the reason as text instead of throwing.
  EXPECT_EQ(model.resetModuleClass(0, caja), "No es un módulo atómico");

  // Inputs and outputs that moved lose their links; a property of another
  // kind is reported and the rest go on.
  auto moved = makeClass("Caja3", {"IN Otra", "IN Llegada", "ADV [Servidor:'t'='1'],0", "OUT Salida"});
  model.resetMarks();
  // Problems are joined with CRLF, properties before inputs and outputs, and the call still
  // completes.
  EXPECT_EQ(model.resetModuleClass(m->getModuleID(), moved),
            "La propiedad Servidor existe pero no concuerdan el tipo y clase\r\n"
            "La propiedad Tiempo no existe.\r\n"
            "Se pierden los links a la entrada Llegada por encontrarse en una ubicación diferente.\r\n"
            "Se pierden los links de la salida Salida por encontrarse en una ubicación diferente.");
  EXPECT_EQ(model.linksCount(), 0);
  EXPECT_EQ(model.seizeUniqueValue("Facility", "CAJA"), "CAJA") << "the old unique value was given back";
}

TEST_F(ModuleTest, MarksRiseToTheMainModuleAndSearchMarksMatches) {
  TComposedModule* c = model.CreateComposedModule("Llegadas", 0);
  Tmodule* a = model.CreateAtomicModule(c->getModuleID(), cola);
  Tmodule* b = model.CreateAtomicModule(0, cola);
  b->setName("Mi_cola");
  Tmodule* other = model.CreateAtomicModule(0, caja);

  // A mark on a child rises to c and to the main module, and c's hint lists the child's messages.
  a->setMark(3);
  a->addMsg("uno");
  a->addMsg("dos");
  EXPECT_EQ(model.getMainModule().getMark(), 3);
  EXPECT_EQ(c->getHint(), "uno\r\ndos");
  EXPECT_EQ(other->getHint(), "Caja: Caja");
  // The marked modules are the main module, c and a.
  EXPECT_EQ(model.getMarkModules(), (std::vector<int>{0, 1, 2}));
  model.resetMarks();
  EXPECT_EQ(model.getMainModule().getMark(), 0);
  EXPECT_FALSE(model.hasMsgs());

  TSearchSetings loose;
  loose.ValProp = false;
  loose.caption = false;
  // The loose search covers names only and ignores case, so it finds Cola in a and Mi_cola in b,
  // along with their parents.
  model.markWhoHas("cola", loose);
  EXPECT_EQ(model.getMarkModules(), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(b->getMsg(), "El nombre contiene: \"Mi_cola\"");

  TSearchSetings exact;
  exact.exact = true;
  exact.nameMod = false;
  exact.caption = false;
  // With names and captions off, no property value matches "cola" exactly, so nothing is marked.
  model.markWhoHas("cola", exact);
  EXPECT_TRUE(model.getMarkModules().empty());

  TSearchSetings entities;
  entities.ValProp = false;
  entities.nameMod = entities.caption = false;
  entities.entitysearch = entities.entUniques = true;
  entities.entClass = "Queue";
  // Only b, the second Cola module, holds FILA1 as a unique Queue definition, so the marks are the
  // main module and b.
  model.markWhoHas("fila1", entities);
  EXPECT_EQ(model.getMarkModules(), (std::vector<int>{0, 3}));
  EXPECT_EQ(b->getMsg(), "Contiene la enidad Queue\"FILA1\" definida como unica");
}

TEST_F(ModuleTest, SimulationCountersFollowTheExecutableLines) {
  TComposedModule* c = model.CreateComposedModule("Grupo", 0);
  Tmodule* a = model.CreateAtomicModule(c->getModuleID(), cola);
  Tmodule* b = model.CreateAtomicModule(c->getModuleID(), caja);
  a->ExecIniLine = 0;
  a->ExecEndLine = 2;
  b->ExecIniLine = b->ExecEndLine = 2;
  model.setSimResult(3, 5, 1);
  model.setSimResult(1, 4, 1);
  model.setSimResult(9, 9, 2);
  int current = 0, entry = 0;
  std::vector<std::string> texts;
  // Texts are indexed by module ID: c shows the same " 4|5 " counter as its child a, while b's
  // entry is empty.
  model.getSimResult(current, entry, texts);
  EXPECT_EQ(current, 4);
  EXPECT_EQ(entry, 5);
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[2], " 4|5 ");
  EXPECT_EQ(texts[3], "") << "no executable lines";
  EXPECT_EQ(texts[1], " 4|5 ");

  model.resetSimResult();
  // After the reset every counter is zero, so a gets warning mark 98 with a message, and b, which
  // showed no executable lines, stays unmarked.
  model.getMainModule().markWarnigCeroEntry();
  EXPECT_EQ(a->getMark(), 98);
  EXPECT_EQ(a->getMsg(), "Cola: Cero entries");
  EXPECT_EQ(b->getMark(), 0);
}

}  // namespace
}  // namespace kavrel
