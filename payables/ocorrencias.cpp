/*
 * Turns values handed in by the caller into decisions about a title's occurrences, touching
 * neither the screen nor the database. ComplementoDoTipo answers with a state that the caller has
 * to apply, while the other functions answer with finished message texts. An empty text from
 * RecusaExclusao means the deletion may go on.
 */
#include "payables/ocorrencias.h"

namespace zv {

EstadoComplemento ComplementoDoTipo(const TipoOcorrencia& tipo, const std::string& numeroTitulo,
                                    const std::string& numeroTituloBanco) {
    EstadoComplemento e;
    const auto semComplemento = [&e] {
        e.habilitado = false;
        e.gravado = ".";
    };
    if (tipo.complemento != 1) {
        semComplemento();
        return e;
    }
    if (tipo.tipoComplemento == "D") {
        e.mascara = "!99/99/0000;0;";
    } else if (tipo.tipoComplemento == "C") {
        // "U" and "R" fill the edit but leave it enabled, so the number can still be overtyped,
        // and gravado stays unset.
        if (tipo.campoModificacao == "U") {
            e.texto = numeroTitulo;
        } else if (tipo.campoModificacao == "R") {
            e.texto = numeroTituloBanco;
        } else if (tipo.campoModificacao == "G") {
            e.texto = ".";
            e.habilitado = false;
        }
    } else if (tipo.tipoComplemento == "V") {
        semComplemento();
    }
    return e;
}

std::string SemPermissaoTipo(const std::string& usuario, const std::string& descricao) {
    return "Operação não permitida! Usuário: \"" + usuario +
           "\", não tem permissão na oocorrencia a pagar: \"" + descricao +
           "\".  Por favor, verifique!";
}

std::string SemPermissaoExcluir(const std::string& usuario) {
    return "Operação não permitida! Usuário: \"" + usuario +
           "\", não tem permissão na Ocorrência à pagar.  Por favor, verifique!";
}

std::string RecusaExclusao(const OcorrenciaTitulo& alvo,
                           const std::vector<OcorrenciaTitulo>& todas) {
    // rfind from position 0 can match only at the start, so "(CVF)" further inside the note does
    // not count.
    if (alvo.temNota && alvo.origem == "A" && alvo.observacao.rfind("(CVF)", 0) == 0)
        return "Operação não Permitida. A Ocorrência foi gerada automaticamente conforme Regra de "
               "Vencimento em dias Fixo. Por favor verifique.";
    if (alvo.atualizaTitulo) {
        // Only a strictly later creation blocks: of two title-changing occurrences made at 10:00
        // and 11:00, the 10:00 one is refused until the other is gone.
        for (const OcorrenciaTitulo& o : todas)
            if (o.atualizaTitulo && o.id != alvo.id && o.criacao > alvo.criacao)
                return "Exclusão Não Permitida! As instruções que estão configuradas para "
                       "atualizar dados do titulo devem ser excluídas de acordo com a ordem de "
                       "criação das mesmas, a última criada deverá ser a primeira a ser excluída.";
    }
    return {};
}

}  // namespace zv
