#pragma once

// One instruction for every block key of the shipped configuration, with the
// line it must emit (pending label "ET"). Shared by the column walk and the
// check that the emitted lines compile.
#include "mgpss_runner.h"

namespace kavrel::testing {

// One walk: the configuration key whose format should produce the line, the MGPSS that reaches it,
// and the columns expected from that line.
struct Walk {
  // Compared with the block list after upperCase, so its letter case need not match the
  // configuration.
  const char* key;
  // Parsed by ShippedMacro::parse, which splits at the first non-letter. The name therefore ends
  // at the first blank, and everything after that blank is the operands.
  const char* mgpss;  // one instruction; its last executable line (or first definition line) is checked
  // Compared with Columns::operator==, which includes `ok`, so a line with right texts but shifted
  // blanks still fails.
  Columns line;
};

// Builds an expected line with `ok` set, so each walk requires blanks at columns 15, 26 and 32.
// Definition lines such as STORAGE, TABLE or FUNCTION take the entity name as label instead of ET,
// and INITIAL has no label.
inline Columns C(std::string label, std::string block, std::string op, std::string operands) {
  // Each argument is moved into the field of the same name; the order is label, block, op,
  // operands.
  return Columns{std::move(label), std::move(block), std::move(op), std::move(operands), true};
}

// Pending label "ET" before every instruction.
inline const Walk kWalks[] = {
    {"ADVANCE", "ADV 10,5", C("ET", "ADVANCE", "", "10,5")},
    {"ADVANCE1", "ADV 10", C("ET", "ADVANCE", "", "10")},
    {"ALTER", "ALTER =,GRUPO,Todos,,Prioridad,,5,Prioridad,,7,SALIDA", C("ET", "ALTER", "E", "GRUPO,ALL,PR,5,PR,7,SALIDA")},
    {"ALTER6", "ALTER =,GRUPO,Todos,,Prioridad,,5,Prioridad,,7", C("ET", "ALTER", "E", "GRUPO,ALL,PR,5,PR,7")},
    {"ALTER5", "ALTER >,GRUPO,Todos,,Prioridad,,5,Prioridad", C("ET", "ALTER", "G", "GRUPO,ALL,PR,5,PR")},
    {"ALTER4", "ALTER =,GRUPO,Cantidad,3,Parámetro,PRECIO,5", C("ET", "ALTER", "", "GRUPO,3,PRECIO,5")},
    {"ASSEMBLE", "COLLECT 2", C("ET", "ASSEMBLE", "", "2")},
    {"ASSIGN", "ASSI TIPO,+,5,FUNA", C("ET", "ASSIGN", "", "TIPO+,5,FUNA")},
    {"ASSIGN3", "ASSI TIPO,-,5", C("ET", "ASSIGN", "", "TIPO-,5")},
    {"ASSIGN2", "ASSI TIPO,=,*PESO", C("ET", "ASSIGN", "", "TIPO,*PESO")},
    {"BUFFER", "BUFFER", C("ET", "BUFFER", "", "")},
    {"DEPART", "DEPART COLA,2", C("ET", "DEPART", "", "COLA,2")},
    {"DEPART1", "DEPART COLA", C("ET", "DEPART", "", "COLA")},
    {"ENTER", "ENTER ALMACEN,2", C("ET", "ENTER", "", "ALMACEN,2")},
    {"ENTER1", "ENTER ALMACEN", C("ET", "ENTER", "", "ALMACEN")},
    {"EXAMINE", "EXAMINENUMBER GRUPON,5,FUERA", C("ET", "EXAMINE", "", "GRUPON,5,FUERA")},
    {"EXAMINE2", "EXAMINEME GRUPO,FUERA", C("ET", "EXAMINE", "", "GRUPO,,FUERA")},
    {"FAVAIL", "FAVAIL MAQ", C("ET", "FAVAIL", "", "MAQ")},
    {"FUNAVAIL", "FUNAVAIL MAQ,Remover,DESTA,PARAM,Continuar,DESTB,Remover,DESTC",
     C("ET", "FUNAVAIL", "", "MAQ,RE,DESTA,PARAM,CO,DESTB,RE,DESTC")},
    {"FUNAVAIL7", "FUNAVAIL MAQ,Remover,DESTA,PARAM,Continuar,DESTB,Continuar",
     C("ET", "FUNAVAIL", "", "MAQ,RE,DESTA,PARAM,CO,DESTB,CO")},
    {"FUNAVAIL6", "FUNAVAIL MAQ,Remover,DESTA,PARAM,Continuar,DESTB", C("ET", "FUNAVAIL", "", "MAQ,RE,DESTA,PARAM,CO,DESTB")},
    {"FUNAVAIL5", "FUNAVAIL MAQ,Remover,DESTA,PARAM,Continuar", C("ET", "FUNAVAIL", "", "MAQ,RE,DESTA,PARAM,CO")},
    {"FUNAVAIL4", "FUNAVAIL MAQ,Remover,DESTA,PARAM", C("ET", "FUNAVAIL", "", "MAQ,RE,DESTA,PARAM")},
    {"FUNAVAIL3", "FUNAVAIL MAQ,Remover,DESTA", C("ET", "FUNAVAIL", "", "MAQ,RE,DESTA")},
    {"FUNAVAIL2", "FUNAVAIL MAQ,Continuar", C("ET", "FUNAVAIL", "", "MAQ,CO")},
    {"FUNAVAIL1", "FUNAVAIL MAQ", C("ET", "FUNAVAIL", "", "MAQ")},
    {"FUNCTION", "FUNCTION FUNA,RN,Discreta,{0.3|1;1|2}", C("FUNA", "FUNCTION", "", "RN1,D2")},
    {"GATE", "GATEF Libre,MAQ,OCUPADO", C("ET", "GATE", "NU", "MAQ,OCUPADO")},
    {"GATE1", "GATES Disponible,ALMACEN", C("ET", "GATE", "SV", "ALMACEN")},
    {"GATHER", "MEET 2", C("ET", "GATHER", "", "2")},
    {"GENERATE", "GENERATE 10,2,0,100,1", C("ET", "GENERATE", "", "10,2,0,100,1")},
    {"GENERATE4", "GENERATE 10,2,0,100", C("ET", "GENERATE", "", "10,2,0,100")},
    {"GENERATE3", "GENERATE 10,,5", C("ET", "GENERATE", "", "10,,5")},
    {"GENERATE2", "GENERATE 10,2", C("ET", "GENERATE", "", "10,2")},
    {"GENERATE1", "GENERATE 10", C("ET", "GENERATE", "", "10")},
    {"INITIAL", "INISV TOTAL,5", C("", "INITIAL", "", "X$TOTAL,5")},
    {"INITIAL1", "INILS SWITCHA,Set", C("", "INITIAL", "", "LS$SWITCHA")},
    {"JOIN", "JOINNUMBER GRUPON,5", C("ET", "JOIN", "", "GRUPON,5")},
    {"JOIN1", "JOINME GRUPO", C("ET", "JOIN", "", "GRUPO")},
    {"LEAVE", "LEAVE ALMACEN,2", C("ET", "LEAVE", "", "ALMACEN,2")},
    {"LEAVE1", "LEAVE ALMACEN", C("ET", "LEAVE", "", "ALMACEN")},
    {"LINK", "LINK CADENA,FIFO,,SALIDA", C("ET", "LINK", "", "CADENA,FIFO,SALIDA")},
    {"LINK2", "LINK CADENA,Parámetro,*ORDEN", C("ET", "LINK", "", "CADENA,*ORDEN")},
    {"LOGIC", "LOGIC Reset,SWITCHA", C("ET", "LOGIC", "R", "SWITCHA")},
    {"LOOP", "LOOP VUELTAS,REPETIR", C("ET", "LOOP", "", "VUELTAS,REPETIR")},
    {"MARK", "MARK TIEMPO", C("ET", "MARK", "", "TIEMPO")},
    {"MATCH", "MATCH PROPIO,OTRO", C("PROPIO", "MATCH", "", "OTRO")},
    {"MATRIX", "MATRIXDEC MATRIZ,2,3", C("MATRIZ", "MATRIX", "", ",2,3")},
    {"MATRIXGET1", "MATRIXGET 7,MATRIZ,1,2,+", C("ET", "MSAVEVALUE", "", "MATRIZ+,1,2,7")},
    {"MSAVEVALUE", "MATRIXSET MATRIZ,1,2,7", C("ET", "MSAVEVALUE", "", "MATRIZ,1,2,7")},
    {"PREEMPT", "PREEMPT MAQ,Prioridad,DESTINO,PARAM,Remover", C("ET", "PREEMPT", "", "MAQ,PR,DESTINO,PARAM,RE")},
    {"PREEMPT4", "PREEMPT MAQ,Prioridad,DESTINO,PARAM", C("ET", "PREEMPT", "", "MAQ,PR,DESTINO,PARAM")},
    {"PREEMPT3", "PREEMPT MAQ,,DESTINO", C("ET", "PREEMPT", "", "MAQ,,DESTINO")},
    {"PREEMPT2", "PREEMPT MAQ,Prioridad", C("ET", "PREEMPT", "", "MAQ,PR")},
    {"PREEMPT1", "PREEMPT MAQ", C("ET", "PREEMPT", "", "MAQ")},
    {"PRIORITY", "PRIORITY 5", C("ET", "PRIORITY", "", "5")},
    {"QTABLE", "QTABLE TABLAC,COLA,0,5,10", C("TABLAC", "QTABLE", "", "COLA,0,5,10")},
    {"QUEUE", "ARRIVE COLA,2", C("ET", "QUEUE", "", "COLA,2")},
    {"QUEUE1", "ARRIVE COLA", C("ET", "QUEUE", "", "COLA")},
    {"RELEASE", "RELEASE MAQ", C("ET", "RELEASE", "", "MAQ")},
    {"REMOVE", "REMOVETRANS =,GRUPO,Todos,,Prioridad,,5,FUERA", C("ET", "REMOVE", "E", "GRUPO,ALL,,PR,5,FUERA")},
    {"REMOVE5", "REMOVETRANS =,GRUPO,Todos,,Prioridad,,5", C("ET", "REMOVE", "E", "GRUPO,ALL,,PR,5")},
    {"REMOVE4", "REMOVETRANS <,GRUPO,Cantidad,2,Prioridad", C("ET", "REMOVE", "L", "GRUPO,2,,PR")},
    {"REMOVE3", "REMOVENUMBER =,GRUPON,5", C("ET", "REMOVE", "E", "GRUPON,,5")},
    {"REMOVE2", "REMOVETRANS ,GRUPO,Todos", C("ET", "REMOVE", "", "GRUPO,ALL")},
    {"REMOVE1", "REMOVEME GRUPO", C("ET", "REMOVE", "", "GRUPO")},
    {"RETURN", "RETURN MAQ", C("ET", "RETURN", "", "MAQ")},
    {"SAVAIL", "SAVAIL ALMACEN", C("ET", "SAVAIL", "", "ALMACEN")},
    {"SAVEVALUE", "SV TOTAL,+,5", C("ET", "SAVEVALUE", "", "TOTAL+,5")},
    {"SAVEVALUE2", "SV TOTAL,=,Q:COLA", C("ET", "SAVEVALUE", "", "TOTAL,Q$COLA")},
    {"SCAN", "SCAN =,GRUPO,Prioridad,,5,Parámetro,VALOR,Parámetro,COPIA,FUERA",
     C("ET", "SCAN", "E", "GRUPO,PR,5,VALOR,COPIA,FUERA")},
    {"SCAN5", "SCAN ,GRUPO,,,,Parámetro,VALOR,Parámetro,COPIA", C("ET", "SCAN", "", "GRUPO,,,VALOR,COPIA")},
    {"SEIZE", "SEIZE MAQ", C("ET", "SEIZE", "", "MAQ")},
    {"SELECT", "SELECTENT =,NUMERO,1,3,0,Contenido de la cola,NINGUNA", C("ET", "SELECT", "E", "NUMERO,1,3,0,Q,NINGUNA")},
    {"SELECT3", "SELECTS Vacío,NUMERO,1,3", C("ET", "SELECT", "SE", "NUMERO,1,3")},
    {"SELECT5", "SELECT Mínimo,NUMERO,1,3,Contenido de la cola", C("ET", "SELECT", "MIN", "NUMERO,1,3,,Q")},
    {"SPLIT", "CLONE 2,COPIA,NUMERO", C("ET", "SPLIT", "", "2,COPIA,NUMERO")},
    {"SPLIT1", "CLONE 2", C("ET", "SPLIT", "", "2")},
    {"SPLIT2", "CLONE 2,COPIA", C("ET", "SPLIT", "", "2,COPIA")},
    {"STORAGE", "STORAGE ALMACEN,3", C("ALMACEN", "STORAGE", "", "3")},
    {"SUNAVAIL", "SUNAVAIL ALMACEN", C("ET", "SUNAVAIL", "", "ALMACEN")},
    {"TABLE", "TABLE TABLA,M1,0,5,10", C("TABLA", "TABLE", "", "M1,0,5,10")},
    {"TABULATE", "TABULATE TABLA,2", C("ET", "TABULATE", "", "TABLA,2")},
    {"TABULATE1", "TABULATE TABLA", C("ET", "TABULATE", "", "TABLA")},
    {"TERMINATE", "TERMINATE 1", C("ET", "TERMINATE", "", "1")},
    {"TEST", "TEST Q:COLA,<,10,RECHAZO", C("ET", "TEST", "L", "Q$COLA,10,RECHAZO")},
    {"TEST2", "TEST F:MAQ,=,0", C("ET", "TEST", "E", "F$MAQ,0")},
    {"TRANSFER", "TRANSFER .5,SALA,SALB", C("ET", "TRANSFER", "", ".5,SALA,SALB")},
    {"TRANSFER1", "GOTO DESTINO", C("ET", "TRANSFER", "", ",DESTINO")},
    {"UNLINK", "UNLINK =,CADENA,SALIDA,Todos,,Parámetro,PARAM,5,FUERA",
     C("ET", "UNLINK", "E", "CADENA,SALIDA,ALL,PARAM,5,FUERA")},
    {"UNLINK5", "UNLINK =,CADENA,SALIDA,Cantidad,3,Parámetro,PARAM,5", C("ET", "UNLINK", "E", "CADENA,SALIDA,3,PARAM,5")},
    {"UNLINK4", "UNLINK =,CADENA,SALIDA,Cantidad,3,Desde el final", C("ET", "UNLINK", "E", "CADENA,SALIDA,3,BACK")},
    {"UNLINK3", "UNLINK ,CADENA,SALIDA,Todos", C("ET", "UNLINK", "", "CADENA,SALIDA,ALL")},
    {"UNLINK2", "UNLINK ,CADENA,SALIDA", C("ET", "UNLINK", "", "CADENA,SALIDA")},
    {"VARIABLE", "VARIABLE COSTO,Q:COLA+1", C("COSTO", "VARIABLE", "", "Q$COLA+1")},
};

// Names the walked lines use as block labels without defining them.
inline const char* kWalkLabels[] = {"SALIDA", "FUERA", "OCUPADO", "DESTINO", "DESTA", "DESTB", "DESTC", "REPETIR",
                                    "OTRO", "SALA", "SALB", "COPIA", "RECHAZO", "NINGUNA"};

}  // namespace kavrel::testing
